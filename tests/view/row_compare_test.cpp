#include "view/row_compare.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "view/column_table.h"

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

// Records equal in every field but one, for each field.
using Field = RecField;

struct ColumnCase {
  int column;
  Field field;  // null: the column never orders rows
};

TEST(CompareRowsTest, EachColumnComparesItsOwnField) {
  const Field fields[] = {
      &ConnectionRow::Protocol,  &ConnectionRow::State,    &ConnectionRow::LocalIP,
      &ConnectionRow::LocalPort, &ConnectionRow::RemoteIP, &ConnectionRow::RemotePort,
      &ProcessRec::PID,          &ProcessRec::ProcessName, &ProcessRec::ProcessPath,
      &ProcessRec::Description,  &ProcessRec::Company,     &ConnectionRow::Mark};
  const ColumnCase columns[] = {{-2, nullptr},
                                {-1, nullptr},
                                {0, nullptr},
                                {1, &ProcessRec::ProcessName},
                                {2, nullptr},
                                {3, &ConnectionRow::Protocol},
                                {4, &ConnectionRow::LocalIP},
                                {5, &ConnectionRow::LocalPort},
                                {6, &ConnectionRow::RemoteIP},
                                {7, &ConnectionRow::RemotePort},
                                {8, &ConnectionRow::State},
                                {9, nullptr},
                                {10, &ProcessRec::ProcessPath},
                                {11, &ProcessRec::Description},
                                {12, &ProcessRec::Company},
                                {13, nullptr},
                                {14, nullptr}};
  for (const Field field : fields) {
    ConnectionRow low, high;
    for (const Field f : fields) {
      f.Set(low, "same");
      f.Set(high, "same");
    }
    field.Set(low, "a");
    field.Set(high, "B");
    for (const ColumnCase& c : columns) {
      const int expected = c.field == field ? -1 : 0;
      EXPECT_EQ(Sign(CompareRows(&low, &high, c.column)), expected) << "column " << c.column;
      EXPECT_EQ(Sign(CompareRows(&high, &low, c.column)), -expected) << "column " << c.column;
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
      {Column::ParentPid, "9", "10"},
      {Column::ParentPid, "", "1"},
      {Column::LocalIp, "9.0.0.1", "10.0.0.1"},
      {Column::RemoteIp, "127.0.0.1", "::1"},
      {Column::RemoteIp, "::1", "fe80::1"},
      {Column::LocalIp, "*", "0.0.0.0"},
      {Column::Started, "2024-01-02 03:04:05", "2024-01-10 00:00:00"},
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
