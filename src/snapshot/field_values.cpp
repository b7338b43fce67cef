/*
 * Formats and parses the fixed "yyyy-mm-dd hh:mm:ss" text of a LocalTime and turns a time into a
 * number that sorts as times run. Writing fills a caller's buffer digit by digit, with each
 * separator in a fixed position. Reading checks the separators by position, then reads each field
 * with Field, which rejects non-digits and any value above that field's limit.
 */
#include "snapshot/field_values.h"


#include "snapshot/whole_number.h"

namespace halvane {
namespace {

// Writes `value` as exactly `width` digits at `at`.
char* Digits(unsigned value, int width, char* at) {
  // Fills from the last digit backward, so a value wider than `width` loses its high digits: 2025
  // at width 2 gives "25".
  for (int i = width - 1; i >= 0; --i) {
    at[i] = static_cast<char>('0' + value % 10);
    value /= 10;
  }
  return at + width;
}

std::optional<unsigned> Field(std::string_view text, std::size_t from, std::size_t width,
                              unsigned most) {
  const std::string_view digits = text.substr(from, width);
  // A sign or space inside a field is refused here, so such a text reads as none.
  for (const char c : digits)
    if (c < '0' || c > '9')
      return std::nullopt;
  const std::optional<unsigned> value = WholeNumber<unsigned>(digits);
  if (!value || *value > most)
    return std::nullopt;
  return value;
}

}  // namespace

std::string_view LocalTimeText(const LocalTime& time, char* into) {
  // Capped so the year stays four digits; 12345 would otherwise be written as "2345".
  char* at = Digits(time.year > 9999 ? 9999u : time.year, 4, into);
  *at++ = '-';
  at = Digits(time.month, 2, at);
  *at++ = '-';
  at = Digits(time.day, 2, at);
  *at++ = ' ';
  at = Digits(time.hour, 2, at);
  *at++ = ':';
  at = Digits(time.minute, 2, at);
  *at++ = ':';
  Digits(time.second, 2, at);
  // Four year digits, five two-digit fields and five separators: 4 + 10 + 5 = 19 characters.
  return {into, kLocalTimeTextSize};
}

std::string LocalTimeText(const LocalTime& time) {
  char text[kLocalTimeTextSize];
  return std::string(LocalTimeText(time, text));
}

std::optional<LocalTime> ReadLocalTime(std::string_view text) {
  if (text.size() != kLocalTimeTextSize || text[4] != '-' || text[7] != '-' || text[10] != ' ' ||
      text[13] != ':' || text[16] != ':')
    return std::nullopt;
  const auto year = Field(text, 0, 4, 9999);
  const auto month = Field(text, 5, 2, 12);
  const auto day = Field(text, 8, 2, 31);
  const auto hour = Field(text, 11, 2, 23);
  const auto minute = Field(text, 14, 2, 59);
  const auto second = Field(text, 17, 2, 60);  // a leap second
  if (!year || !month || !day || !hour || !minute || !second)
    return std::nullopt;
  return LocalTime{static_cast<std::uint16_t>(*year),  static_cast<std::uint8_t>(*month),
                   static_cast<std::uint8_t>(*day),    static_cast<std::uint8_t>(*hour),
                   static_cast<std::uint8_t>(*minute), static_cast<std::uint8_t>(*second)};
}

std::uint64_t LocalTimeNumber(const LocalTime& time) {
  std::uint64_t value = time.year;
  // Each later field takes two more decimal places: 2024-03-05 07:08:09 gives 20240305070809.
  for (const unsigned part : {time.month, time.day, time.hour, time.minute, time.second})
    value = value * 100 + part;
  return value;
}

std::string TimeText(const std::optional<LocalTime>& time) {
  return time ? LocalTimeText(*time) : std::string();
}

}  // namespace halvane
