#pragma once
#include <compare>
#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace halvane {

// A port; none where the endpoint has no such port (a UDP endpoint's remote end).
using PortNumber = std::optional<std::uint16_t>;
// A process ID; none where the process could not be seen.
using Pid = std::optional<std::uint32_t>;
// A count of bytes, or of bytes per second; none where it is not counted.
using TrafficCount = std::optional<std::uint64_t>;

// A wall-clock time in the machine's own time zone, to the second. Fields in declaration order
// compare as times run.
struct LocalTime {
  std::uint16_t year = 0;
  std::uint8_t month = 0;
  std::uint8_t day = 0;
  std::uint8_t hour = 0;
  std::uint8_t minute = 0;
  std::uint8_t second = 0;

  friend auto operator<=>(const LocalTime&, const LocalTime&) = default;
};

// "yyyy-mm-dd hh:mm:ss".
inline constexpr std::size_t kLocalTimeTextSize = 19;
// The time in that form into `into` (room for kLocalTimeTextSize bytes); years past 9999 show
// as 9999.
std::string_view LocalTimeText(const LocalTime& time, char* into);
std::string LocalTimeText(const LocalTime& time);
// The time a text in that form spells; none for any other text or an impossible field
// (month 13, hour 24).
std::optional<LocalTime> ReadLocalTime(std::string_view text);
// The time as the number yyyymmddhhmmss, which orders times as they run.
std::uint64_t LocalTimeNumber(const LocalTime& time);

// A number's decimal text, empty when there is none: how rows and reports show them.
template <std::unsigned_integral Number>
std::string NumberText(const std::optional<Number>& number) {
  return number ? std::to_string(*number) : std::string();
}
// The time's text, empty when unknown.
std::string TimeText(const std::optional<LocalTime>& time);

}  // namespace halvane
