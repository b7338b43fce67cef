#include "view/row_compare.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "view/column_table.h"
#include "view/column_values.h"

namespace halvane {
namespace {

int Sign(int value) {
  return (value > 0) - (value < 0);
}

struct FoldedCase {
  const char* a;
  const char* b;
  int sign;
};

void PrintTo(const FoldedCase& c, std::ostream* os) {
  *os << ::testing::PrintToString(std::string(c.a)) << " vs "
      << ::testing::PrintToString(std::string(c.b));
}

class CompareFoldedTest : public ::testing::TestWithParam<FoldedCase> {};

TEST_P(CompareFoldedTest, OrdersTextsByFoldedBytes) {
  const FoldedCase& c = GetParam();
  EXPECT_EQ(Sign(CompareFolded(c.a, c.b)), c.sign);
  EXPECT_EQ(Sign(CompareFolded(c.b, c.a)), -c.sign) << "reversed";
}

INSTANTIATE_TEST_SUITE_P(
    Texts, CompareFoldedTest,
    ::testing::Values(FoldedCase{"", "", 0}, FoldedCase{"abc.exe", "ABC.EXE", 0},
                      FoldedCase{"a", "B", -1}, FoldedCase{"Svchost.exe", "svchost.exe", 0},
                      // Letters count as upper case, so [ \ ] ^ _ ` sort after every letter.
                      FoldedCase{"[", "z", 1}, FoldedCase{"\\", "Z", 1}, FoldedCase{"]", "z", 1},
                      FoldedCase{"^", "Z", 1}, FoldedCase{"_a", "za", 1}, FoldedCase{"`", "z", 1},
                      FoldedCase{"Z", "[", -1}, FoldedCase{"{", "_", 1}, FoldedCase{"9", "A", -1},
                      // Prefix first; empty before everything.
                      FoldedCase{"ab", "abc", -1}, FoldedCase{"", "a", -1},
                      FoldedCase{"", "\x01", -1},
                      // Text, not numbers.
                      FoldedCase{"443", "80", -1}, FoldedCase{"10.0.0.10", "10.0.0.2", -1},
                      // Bytes of Chinese text compare unsigned and unfolded, after all ASCII.
                      FoldedCase{"\xB0\xA1", "z", 1}, FoldedCase{"\xB0\xA1", "\xC0\xA1", -1},
                      FoldedCase{"\x80", "\x7F", 1}, FoldedCase{"\xE2", "\xC2", 1},
                      FoldedCase{"\xE5\xB7\xB2", "\xE5\xB7", 1}));

TEST(CompareFoldedValue, IsTheDifferenceOfTheFirstDifferingBytes) {
  EXPECT_EQ(CompareFolded("a", "c"), -2);
  EXPECT_EQ(CompareFolded("\xB0", "A"), 0xB0 - 'A');
  EXPECT_EQ(CompareFolded("x", "X"), 0);
}

// Records equal in every field but one, for each field: the texts each field's column holds in
// both rows, and in the one row and the other.
struct FieldValues {
  Column column;
  const char* same;
  const char* low;
  const char* high;
};

TEST(CompareRowsTest, EachColumnComparesItsOwnField) {
  const FieldValues fields[] = {
      {Column::Protocol, "TCP", "TCP", "TCPv6"},  // both TCP: the state shows in both
      {Column::State, "已建立", "关闭", "监听"},
      {Column::LocalIp, "same", "a", "B"},
      {Column::LocalPort, "7", "9", "10"},
      {Column::RemoteIp, "same", "a", "B"},
      {Column::RemotePort, "7", "9", "10"},
      {Column::ProcessId, "7", "9", "10"},
      {Column::Process, "same", "a", "B"},
      {Column::FilePath, "same", "a", "B"},
      {Column::FileDescription, "same", "a", "B"},
      {Column::Company, "same", "a", "B"},
      {Column::Note, "same", "a", "B"}};
  // By index, and what each column orders rows by (none: it never does).
  const std::pair<int, std::optional<Column>> columns[] = {
      {-2, std::nullopt},     {-1, std::nullopt},
      {0, std::nullopt},      {1, Column::Process},
      {2, std::nullopt},      {3, Column::Protocol},
      {4, Column::LocalIp},   {5, Column::LocalPort},
      {6, Column::RemoteIp},  {7, Column::RemotePort},
      {8, Column::State},     {9, std::nullopt},
      {10, Column::FilePath}, {11, Column::FileDescription},
      {12, Column::Company},  {13, std::nullopt},
      {14, std::nullopt}};
  for (const FieldValues& field : fields) {
    ConnectionRow low, high;
    for (const FieldValues& f : fields) {
      SetColumnText(low, InfoOf(f.column), f.same);
      SetColumnText(high, InfoOf(f.column), f.same);
    }
    SetColumnText(low, InfoOf(field.column), field.low);
    SetColumnText(high, InfoOf(field.column), field.high);
    for (const auto& [index, orderedBy] : columns) {
      const int expected = orderedBy == field.column ? -1 : 0;
      EXPECT_EQ(Sign(CompareRows(&low, &high, index)), expected) << "column " << index;
      EXPECT_EQ(Sign(CompareRows(&high, &low, index)), -expected) << "column " << index;
    }
  }
}

// Each column compares its cells as its kind says: ports and PIDs as numbers, addresses by
// value, the start time as a time, the rest as text.
TEST(CompareRowsTest, ColumnsCompareTheirCellsByValue) {
  const struct {
    Column column;
    const char* low;
    const char* high;
  } cases[] = {
      {Column::LocalPort, "80", "445"},
      {Column::RemotePort, "445", "10000"},
      {Column::LocalPort, "", "0"},
      {Column::LocalPort, "not a port", "0"},  // what is no port is none
      {Column::ParentPid, "9", "10"},
      {Column::ParentPid, "", "1"},
      {Column::LocalIp, "9.0.0.1", "10.0.0.1"},
      {Column::RemoteIp, "127.0.0.1", "::1"},
      {Column::RemoteIp, "::1", "fe80::1"},
      {Column::LocalIp, "*", "0.0.0.0"},
      {Column::Started, "2024-01-02 03:04:05", "2024-01-10 00:00:00"},
      {Column::Started, "", "0000-01-01 00:00:00"},
      {Column::Process, "10000", "445"},
      {Column::LocalService, "10000", "445"},
  };
  for (const auto& c : cases) {
    const ColumnInfo& info = InfoOf(c.column);
    ConnectionRow low, high;
    SetColumnText(low, info, c.low);
    SetColumnText(high, info, c.high);
    EXPECT_LT(CompareRows(&low, &high, info.index), 0) << info.caption << ": " << c.low;
    EXPECT_GT(CompareRows(&high, &low, info.index), 0) << info.caption << ": " << c.low;
  }
}

TEST(CompareRowsTest, MissingRecordGivesZero) {
  ConnectionRow rec;
  rec.Process.Edit().ProcessName = "a.exe";
  EXPECT_EQ(CompareRows(nullptr, &rec, 1), 0);
  EXPECT_EQ(CompareRows(&rec, nullptr, 1), 0);
  EXPECT_EQ(CompareRows(nullptr, nullptr, 1), 0);
}

}  // namespace
}  // namespace halvane
