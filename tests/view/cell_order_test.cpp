/*
 * Checks CompareCells, which orders two cell texts by the column's SortKind. Numbers compare by
 * unsigned 64-bit value. Addresses compare by their bytes, IPv4 before IPv6, then by zone. Times
 * compare by value when the text has the full date and time shape. Any other text is compared with
 * ASCII letters folded to upper case, since "_" sorts after "z". Each case is run both ways, and a
 * stable sort shows that equal values keep their input order.
 */
#include "view/cell_order.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

namespace halvane {
namespace {

// Reduces any comparison result to -1, 0 or 1 so a case can state only the sign; e.g. -7 gives 0 -
// 1 = -1.
int Sign(int value) {
  return (value > 0) - (value < 0);
}

struct CellCase {
  SortKind kind;
  const char* a;
  const char* b;
  int sign;
};

// Lets gtest name a failing case by its kind number and both texts instead of the struct's raw
// bytes.
void PrintTo(const CellCase& c, std::ostream* os) {
  *os << static_cast<int>(c.kind) << ": " << ::testing::PrintToString(std::string(c.a)) << " vs "
      << ::testing::PrintToString(std::string(c.b));
}

class CompareCellsTest : public ::testing::TestWithParam<CellCase> {};

TEST_P(CompareCellsTest, OrdersCellsByTheirKind) {
  const CellCase& c = GetParam();
  EXPECT_EQ(Sign(CompareCells(c.kind, c.a, c.b)), c.sign);
  // Swapping the operands must flip the sign, and an equal pair must give 0 both ways.
  EXPECT_EQ(Sign(CompareCells(c.kind, c.b, c.a)), -c.sign) << "reversed";
}

constexpr SortKind N = SortKind::Number;
constexpr SortKind A = SortKind::Address;
constexpr SortKind T = SortKind::Time;
constexpr SortKind X = SortKind::Text;

// Leading zeros do not count, so 080 equals 80; 4294967296 shows values above 32 bits are kept,
// while one past the 64-bit maximum, a sign or a space make the text no number.
INSTANTIATE_TEST_SUITE_P(
    Numbers, CompareCellsTest,
    ::testing::Values(CellCase{N, "80", "445", -1}, CellCase{N, "445", "10000", -1},
                      CellCase{N, "9", "10", -1}, CellCase{N, "4294967295", "4294967296", -1},
                      CellCase{N, "18446744073709551615", "9", 1}, CellCase{N, "80", "80", 0},
                      CellCase{N, "080", "80", 0}, CellCase{N, "0", "1", -1},
                      // Empty, then texts that are no number (by their text), then numbers.
                      CellCase{N, "", "0", -1}, CellCase{N, "", "*", -1}, CellCase{N, "*", "0", -1},
                      CellCase{N, "-1", "0", -1}, CellCase{N, "x", "X", 0},
                      CellCase{N, "18446744073709551616", "0", -1}, CellCase{N, "+5", "0", -1},
                      CellCase{N, " 5", "0", -1}));

INSTANTIATE_TEST_SUITE_P(
    Addresses, CompareCellsTest,
    ::testing::Values(
        CellCase{A, "9.0.0.1", "10.0.0.1", -1}, CellCase{A, "10.0.0.1", "127.0.0.1", -1},
        CellCase{A, "10.0.0.2", "10.0.0.10", -1}, CellCase{A, "127.0.0.1", "::1", -1},
        CellCase{A, "255.255.255.255", "::", -1}, CellCase{A, "::1", "fe80::1", -1},
        CellCase{A, "fe80::1", "FE80:0::1", 0}, CellCase{A, "::2", "::10", -1},
        CellCase{A, "200.0.0.1", "::ffff:1.2.3.4", -1}, CellCase{A, "0.0.0.0", "0.0.0.0", 0},
        // An address with a zone: its bytes first, then the zone's text, case folded.
        CellCase{A, "fe80::1", "fe80::1%eth0", -1}, CellCase{A, "fe80::1%eth0", "fe80::1%eth1", -1},
        CellCase{A, "fe80::1%eth1", "fe80::2%eth0", -1},
        CellCase{A, "fe80::1%ETH0", "fe80::1%eth0", 0},
        // Empty, then texts that are no address (by their text), then every address.
        CellCase{A, "", "*", -1}, CellCase{A, "*", "0.0.0.0", -1}, CellCase{A, "", "::", -1},
        CellCase{A, "zz", "0.0.0.0", -1}, CellCase{A, "1.2.3.4.5", "0.0.0.0", -1},
        CellCase{A, "[::1]", "*", 1}, CellCase{A, "%eth0", "::", -1}));

// Only the full date and time shape counts as a time; 9999 and a T separator are texts, so they
// sort before any time, even the all-zero one.
INSTANTIATE_TEST_SUITE_P(
    Times, CompareCellsTest,
    ::testing::Values(CellCase{T, "2024-01-02 03:04:05", "2024-01-10 00:00:00", -1},
                      CellCase{T, "2023-12-31 23:59:59", "2024-01-01 00:00:00", -1},
                      CellCase{T, "2024-01-01 00:00:00", "2024-01-01 00:00:00", 0},
                      CellCase{T, "", "2024-01-01 00:00:00", -1},
                      CellCase{T, "9999", "0000-00-00 00:00:00", -1},
                      CellCase{T, "2024-01-01T00:00:00", "1999-01-01 00:00:00", -1}));

// Every other column compares its text with ASCII letters folded, numbers too.
INSTANTIATE_TEST_SUITE_P(Texts, CompareCellsTest,
                         ::testing::Values(CellCase{X, "443", "80", -1},
                                           CellCase{X, "abc", "ABC", 0}, CellCase{X, "_", "z", 1},
                                           CellCase{X, "", "a", -1},
                                           CellCase{X, "10.0.0.10", "10.0.0.2", -1},
                                           CellCase{X, "\xe7\xb3\xbb", "z", 1}));

// A stable sort of a column's cells, as the view sorts rows.
std::vector<std::string> Sorted(SortKind kind, std::vector<std::string> cells) {
  // stable_sort needs a strict weak order, so only a negative result means less; ties keep their
  // input order.
  std::stable_sort(cells.begin(), cells.end(), [kind](const std::string& a, const std::string& b) {
    return CompareCells(kind, a, b) < 0;
  });
  return cells;
}

TEST(CompareCellsOrder, SortsAColumnByValue) {
  // By text 10000 would come first; by value the empty cell leads and 10000 ends the column.
  EXPECT_EQ(Sorted(N, {"10000", "135", "139", "2024", "445", "80", ""}),
            (std::vector<std::string>{"", "80", "135", "139", "445", "2024", "10000"}));
  // The "*" is no address, so it follows only the empty cell; IPv4 comes by value, then IPv6 with
  // the zoned address last.
  EXPECT_EQ(Sorted(A, {"fe80::1%eth0", "::1", "127.0.0.1", "*", "10.0.0.1", "9.0.0.1", ""}),
            (std::vector<std::string>{"", "*", "9.0.0.1", "10.0.0.1", "127.0.0.1", "::1",
                                      "fe80::1%eth0"}));
}

TEST(CompareCellsOrder, EqualValuesKeepTheirOrder) {
  // The texts 080, 80 and 0080 all equal 80, so they stay in input order after 7.
  EXPECT_EQ(Sorted(N, {"080", "7", "80", "0080"}),
            (std::vector<std::string>{"7", "080", "80", "0080"}));
  // The three spellings of fe80::1 are equal and stay as given, after the IPv4 address.
  EXPECT_EQ(Sorted(A, {"FE80::1", "1.1.1.1", "fe80:0::1", "fe80::1"}),
            (std::vector<std::string>{"1.1.1.1", "FE80::1", "fe80:0::1", "fe80::1"}));
}

}  // namespace
}  // namespace halvane
