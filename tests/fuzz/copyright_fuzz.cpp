// libFuzzer target: Debian copyright files, and each of their lines as a holder line.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "platform/linux/copyright_holder.h"

using halvane::fuzz::Require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  Require(halvane::FirstCopyrightHolder(text).size() <= text.size(), "a holder from the file");
  for (std::size_t start = 0; start < text.size();) {
    // For a last line without a newline, find returns npos; min turns that into the text's end so
    // substr takes the rest. For example, "ab\ncd" gives "ab" and then "cd".
    const std::size_t end = std::min(text.find('\n', start), text.size());
    const std::string_view line = text.substr(start, end - start);
    Require(halvane::HolderName(line).size() <= line.size(), "a holder from the line");
    // This steps past the newline. After a final newline, start equals the size and the loop
    // stops, so no empty line is checked. An empty text checks no line at all.
    start = end + 1;
  }
  return 0;
}
