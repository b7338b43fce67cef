/*
 * Checks the text and number forms of snapshot field values. Local times are written and read in
 * the single "YYYY-MM-DD hh:mm:ss" form and packed into one number that sorts in time order.
 * Optional whole numbers are written as decimal text, or as empty text when unset.
 */
#include "snapshot/field_values.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace halvane {
namespace {

// Every field is zero-padded to its full width.
TEST(LocalTimeText, WritesEveryFieldWithItsZeros) {
  EXPECT_EQ(LocalTimeText(LocalTime{2026, 1, 2, 3, 4, 5}), "2026-01-02 03:04:05");
  // Year 7 is padded to four digits. A second of 60 is written as given.
  EXPECT_EQ(LocalTimeText(LocalTime{7, 12, 31, 23, 59, 60}), "0007-12-31 23:59:60");
  // A year wider than four digits is written as 9999 rather than as five digits.
  EXPECT_EQ(LocalTimeText(LocalTime{65535, 1, 1, 0, 0, 0}), "9999-01-01 00:00:00");
  // An absent time gives empty text, not a zero date.
  EXPECT_EQ(TimeText(std::nullopt), "");
}

// Only the exact form with a space between date and time and two digits in each time field is
// read. An all-zero date and a second of 60 are accepted. Out-of-range month, day, hour or minute,
// a 'T' separator, a one-digit field, a trailing space, a sign character and empty text all give
// no time.
TEST(ReadLocalTime, ReadsOnlyTheOneForm) {
  const struct {
    const char* text;
    std::optional<LocalTime> time;
  } cases[] = {
      {"2026-12-13 05:00:01", LocalTime{2026, 12, 13, 5, 0, 1}},
      {"0000-00-00 00:00:00", LocalTime{}},
      {"2026-12-13 23:59:60", LocalTime{2026, 12, 13, 23, 59, 60}},  // a leap second
      {"2026-13-13 05:00:01", std::nullopt},
      {"2026-12-32 05:00:01", std::nullopt},
      {"2026-12-13 24:00:01", std::nullopt},
      {"2026-12-13 05:60:01", std::nullopt},
      {"2026-12-13T05:00:01", std::nullopt},
      {"2026-12-13 05:00:1", std::nullopt},
      {"2026-12-13 05:00:01 ", std::nullopt},
      {"2026-12-+3 05:00:01", std::nullopt},
      {"", std::nullopt},
  };
  // Streaming the text names the failing case in the test output.
  for (const auto& c : cases)
    EXPECT_EQ(ReadLocalTime(c.text), c.time) << c.text;
}

// The fields are laid side by side as decimal digits, so 2026,12,13,5,0,1 gives 20261213050001.
// Jan 31 23:59:59 then gives 20260131235959, which is below Feb 1's 20260201000000.
TEST(LocalTimeNumber, OrdersTimesAsTheyRun) {
  EXPECT_EQ(LocalTimeNumber(LocalTime{2026, 12, 13, 5, 0, 1}), 20261213050001u);
  EXPECT_LT(LocalTimeNumber(LocalTime{2026, 1, 31, 23, 59, 59}),
            LocalTimeNumber(LocalTime{2026, 2, 1, 0, 0, 0}));
}

TEST(NumberText, IsDecimalOrEmpty) {
  EXPECT_EQ(NumberText(std::optional<std::uint64_t>(18446744073709551615u)),
            "18446744073709551615");
  EXPECT_EQ(NumberText(PortNumber(0)), "0");
  EXPECT_EQ(NumberText(Pid(4294967295u)), "4294967295");
  // Default-built PortNumber and Pid hold no value, so their text is empty.
  EXPECT_EQ(NumberText(PortNumber()), "");
  EXPECT_EQ(NumberText(Pid()), "");
}

}  // namespace
}  // namespace halvane
