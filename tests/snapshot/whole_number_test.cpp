/*
 * Checks WholeNumber<T>, which reads a whole text as exactly one number of type T in a given base,
 * or gives nothing. An option lets out-of-range values take the type's nearest limit instead. It
 * also checks WithoutPlusSign, which drops a leading plus from a number text.
 */
#include "snapshot/whole_number.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

namespace halvane {
namespace {

// Leading zeros are allowed. Any sign but a leading minus, surrounding space, trailing characters,
// a hex prefix and a decimal point all give nothing. Both int32 limits are read exactly, and one
// past either gives nothing.
TEST(WholeNumber, ReadsOnlyTextsThatAreOneNumber) {
  const struct {
    const char* text;
    std::optional<std::int32_t> value;
  } cases[] = {{"0", 0},
               {"42", 42},
               {"-42", -42},
               {"007", 7},
               {"2147483647", 2147483647},
               {"-2147483648", -2147483647 - 1},
               {"2147483648", std::nullopt},  // beyond the type
               {"-2147483649", std::nullopt},
               {"", std::nullopt},
               {"-", std::nullopt},
               {"+5", std::nullopt},
               {" 5", std::nullopt},
               {"5 ", std::nullopt},
               {"5x", std::nullopt},
               {"0x10", std::nullopt},
               {"1.5", std::nullopt}};
  for (const auto& c : cases)
    EXPECT_EQ(WholeNumber<std::int32_t>(c.text), c.value) << '"' << c.text << '"';
}

// An unsigned type refuses any minus, even "-0".
TEST(WholeNumber, UnsignedTypesTakeNoSign) {
  const struct {
    const char* text;
    std::optional<std::uint16_t> value;
  } cases[] = {{"65535", 65535},
               {"65536", std::nullopt},
               {"-1", std::nullopt},
               {"-0", std::nullopt},
               {"0", 0}};
  for (const auto& c : cases)
    EXPECT_EQ(WholeNumber<std::uint16_t>(c.text), c.value) << '"' << c.text << '"';
}

// Hex digits are read in either case. A "0x" prefix is refused even in base 16. Nine hex digits
// exceed 32 bits, and '8' is no octal digit.
TEST(WholeNumber, ReadsTheBaseGiven) {
  const struct {
    const char* text;
    int base;
    std::optional<std::uint32_t> value;
  } cases[] = {{"1F90", 16, 0x1F90},
               {"1f90", 16, 0x1F90},
               {"0100007F", 16, 0x0100007F},
               {"FFFFFFFF", 16, 0xFFFFFFFF},
               {"100000000", 16, std::nullopt},
               {"0x1F", 16, std::nullopt},
               {"1F", 10, std::nullopt},
               {"777", 8, 0777},
               {"8", 8, std::nullopt}};
  for (const auto& c : cases)
    EXPECT_EQ(WholeNumber<std::uint32_t>(c.text, c.base), c.value) << '"' << c.text << '"';
}

// With NearestLimit, too large a value becomes 127 and too small becomes -128. Malformed text such
// as "300x", "-" or empty text still gives nothing.
TEST(WholeNumber, ANumberBeyondTheTypeMayReadAsItsNearestLimit) {
  const struct {
    const char* text;
    std::optional<std::int8_t> value;
  } cases[] = {{"127", 127},       {"128", 127},           {"99999999999999999999", 127},
               {"-128", -128},     {"-129", -128},         {"-99999999999999999999", -128},
               {"", std::nullopt}, {"300x", std::nullopt}, {"-", std::nullopt}};
  for (const auto& c : cases) {
    EXPECT_EQ(WholeNumber<std::int8_t>(c.text, 10, OutOfRange::NearestLimit), c.value)
        << '"' << c.text << '"';
  }
}

// Floating point allows a fraction and an exponent. It refuses a plus sign, a suffix, leading
// space and hex. "1e999" overflows double and gives nothing.
TEST(WholeNumber, ReadsFloatingPointNumbers) {
  const struct {
    const char* text;
    std::optional<double> value;
  } cases[] = {{"0.5", 0.5},           {"2", 2.0},           {"-1.25", -1.25},
               {"1e3", 1000.0},        {"", std::nullopt},   {"+1", std::nullopt},
               {"1.5s", std::nullopt}, {" 1", std::nullopt}, {"0x10", std::nullopt},
               {"1e999", std::nullopt}};
  for (const auto& c : cases)
    EXPECT_EQ(WholeNumber<double>(c.text), c.value) << '"' << c.text << '"';
}

// One leading plus goes unless nothing or a minus follows. "++5" loses only its first plus, "+"
// and "+-5" stay, and " +5" keeps its plus behind the space.
TEST(WholeNumber, APlusSignLeadsOnlyANumberWithoutASign) {
  const struct {
    const char* text;
    const char* without;
  } cases[] = {{"+5", "5"},   {"5", "5"},   {"+", "+"}, {"+-5", "+-5"},
               {"++5", "+5"}, {"-5", "-5"}, {"", ""},   {" +5", " +5"}};
  for (const auto& c : cases)
    EXPECT_EQ(WithoutPlusSign(c.text), c.without) << '"' << c.text << '"';
}

}  // namespace
}  // namespace halvane
