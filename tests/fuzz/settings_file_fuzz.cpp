// libFuzzer target: the settings file's reader and writer. The input is a section, a key and a
// value, each ended by a 0 byte, then the file's text; without three 0 bytes the whole input is
// the text and "ShowLocal" in "Set" is written "0". A value that a line can hold reads back
// as written, writing it again changes nothing, and every other line stays byte for byte (a
// last line without a line end may gain one, not lose a byte).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/ini_file.h"
#include "app/settings_value.h"
#include "fuzz_check.h"

using halvane::fuzz::Require;

namespace {

struct Write {
  std::string_view section = "Set";
  std::string_view key = "ShowLocal";
  std::string_view value = "0";
  std::string_view text;
};

Write WriteOf(std::string_view input) {
  std::string_view parts[3];
  std::string_view rest = input;
  for (std::string_view& part : parts) {
    const std::size_t end = rest.find('\0');
    if (end == std::string_view::npos)
      return {.text = input};
    part = rest.substr(0, end);
    rest.remove_prefix(end + 1);
  }
  return {parts[0], parts[1], parts[2], rest};
}

bool HasBlankEnds(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  return !text.empty() && (blank(text.front()) || blank(text.back()));
}

// Whether a line "[section]" and a line "key=value" read back as written.
bool Representable(const Write& write) {
  const auto has = [](std::string_view text, std::string_view bytes) {
    return text.find_first_of(bytes) != std::string_view::npos;
  };
  return !has(write.section, "]\n") && !HasBlankEnds(write.section) && !has(write.key, "=\n\r") &&
         !HasBlankEnds(write.key) &&
         !(write.key.starts_with(';') || write.key.starts_with('#') ||
           write.key.starts_with('[')) &&
         !has(write.value, "\n\r") && !HasBlankEnds(write.value);
}

// The lines of a text, each with its line end; the last may have none.
std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    const std::size_t length = end == std::string_view::npos ? text.size() : end + 1;
    lines.push_back(text.substr(0, length));
    text.remove_prefix(length);
  }
  return lines;
}

// A line without its line end, as the reader takes it: LF, and a CR before it.
std::string_view Content(std::string_view line) {
  if (!line.ends_with('\n'))
    return line;
  line.remove_suffix(1);
  if (line.ends_with('\r'))
    line.remove_suffix(1);
  return line;
}

// The same line after the write: byte for byte, or a last line that gained a line end and
// reads as before.
bool SameLine(std::string_view before, std::string_view after) {
  if (before == after)
    return true;
  return !before.ends_with('\n') && after.ends_with('\n') && Content(after) == before;
}

void CheckOtherLinesKept(std::string_view before, std::string_view after, bool keyWasThere) {
  const std::vector<std::string_view> old = Lines(before);
  const std::vector<std::string_view> now = Lines(after);
  const std::size_t common = std::min(old.size(), now.size());
  std::size_t prefix = 0;
  while (prefix < common && SameLine(old[prefix], now[prefix]))
    ++prefix;
  std::size_t suffix = 0;
  while (prefix + suffix < common &&
         SameLine(old[old.size() - 1 - suffix], now[now.size() - 1 - suffix]))
    ++suffix;
  const std::size_t removed = old.size() - prefix - suffix;
  const std::size_t added = now.size() - prefix - suffix;
  if (keyWasThere) {
    Require(removed <= 1 && added == removed, "a present key changes its own line only");
  } else {
    Require(removed == 0 && (added == 1 || added == 2),
            "a new key adds its line, and its section's header when that is new");
  }
}

void CheckNumber(std::string_view value) {
  const std::optional<std::int32_t> number = halvane::ParseSettingNumber(value);
  halvane::SettingIsOn(value, true);
  if (number)
    Require(halvane::ParseSettingNumber(std::to_string(*number)) == number,
            "a number reads back from its decimal text");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const Write write = WriteOf(std::string_view(reinterpret_cast<const char*>(data), size));
  const std::optional<std::string> old =
      halvane::IniReadValue(write.text, write.section, write.key);
  if (old)
    CheckNumber(*old);
  const std::string after =
      halvane::IniWithValue(write.text, write.section, write.key, write.value);
  if (!Representable(write))
    return 0;
  Require(halvane::IniReadValue(after, write.section, write.key) == write.value,
          "the value reads back as written");
  Require(halvane::IniWithValue(after, write.section, write.key, write.value) == after,
          "writing the same value again changes nothing");
  CheckOtherLinesKept(write.text, after, old.has_value());
  return 0;
}
