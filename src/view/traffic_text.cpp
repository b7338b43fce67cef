/*
 * Formats byte counts and rates for the traffic columns. SizeText does the work, the Text
 * functions choose the suffix, and the Cell functions give an empty cell for an unknown count.
 */
#include "view/traffic_text.h"

#include <array>
#include <charconv>
#include <cmath>

#include "snapshot/whole_number.h"

namespace halvane {
namespace {

constexpr std::array<const char*, 5> kUnits = {"B", "KB", "MB", "GB", "TB"};
constexpr double kStep = 1024.0;

std::string Decimal(std::uint64_t value) {
  // Twenty digits hold the largest uint64_t, so to_chars always has room.
  char digits[20];
  const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  return std::string(digits, end);
}

// Whole bytes below 1 KB; above, tenths of the unit that keeps the rounded value below 1024,
// so 1048575 bytes read "1.0 MB", never "1024.0 KB".
std::string SizeText(std::uint64_t bytes, std::string_view suffix) {
  if (bytes < 1024)
    return Decimal(bytes) + " B" + std::string(suffix);
  double value = static_cast<double>(bytes);
  std::size_t unit = 0;
  // The test uses the value as it will be shown, rounded to tenths. 1048575 / 1024 = 1023.999,
  // which rounds to 1024.0, so the loop steps on to MB and the result is "1.0 MB". TB is the last
  // unit, so larger counts show more than 1024 TB.
  while (unit + 1 < kUnits.size() && std::round(value * 10.0) / 10.0 >= kStep) {
    value /= kStep;
    ++unit;
  }
  // Tenths split into whole units and one decimal. 1536 bytes is 1.5 KB, so tenths is 15 and the
  // text is "1.5 KB".
  const auto tenths = static_cast<std::uint64_t>(std::round(value * 10.0));
  return Decimal(tenths / 10) + "." + Decimal(tenths % 10) + " " + kUnits[unit] +
         std::string(suffix);
}

}  // namespace

std::string ByteCountText(std::uint64_t bytes) {
  return SizeText(bytes, "");
}

std::string ByteRateText(std::uint64_t bytesPerSecond) {
  return SizeText(bytesPerSecond, "/s");
}

std::string ByteCountCell(TrafficCount bytes) {
  return bytes ? ByteCountText(*bytes) : std::string();
}

std::string ByteRateCell(TrafficCount bytesPerSecond) {
  return bytesPerSecond ? ByteRateText(*bytesPerSecond) : std::string();
}

}  // namespace halvane
