// libFuzzer target: Debian control-style files (the dpkg status file). Every field has a name
// that a field line can carry; every installed package has a name.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "platform/linux/deb822.h"
#include "platform/linux/dpkg_status.h"

using halvane::fuzz::Require;

namespace {

// A name fits a field line only if it is not empty and does not start with '#'. It must also have
// no blanks at either end as TrimBlanks judges them, and no control byte, DEL or colon, since a
// colon ends the name in a field line.
bool IsPlainName(std::string_view name) {
  if (name.empty() || name.front() == '#' || halvane::TrimBlanks(name) != name)
    return false;
  for (const char c : name) {
    // The cast keeps bytes 0x80 and above from comparing as negative where char is signed, so only
    // 0x00 to 0x1f fall below 0x20.
    if (static_cast<unsigned char>(c) < 0x20 || c == '\x7f' || c == ':')
      return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  for (const auto& paragraph : halvane::ParseDeb822(bytes)) {
    Require(!paragraph.fields.empty(), "a paragraph has a field");
    for (const auto& [name, value] : paragraph.fields)
      Require(IsPlainName(name), "a field name as a field line carries it");
  }
  for (const auto& package : halvane::ParseDpkgStatus(bytes)) {
    Require(!package.name.empty(), "an installed package has a name");
    Require(package.summary.find('\n') == std::string_view::npos, "a summary of one line");
    // Only a name without a colon is checked, so the colon added below is the stem's only one. For
    // example, "libc6" with architecture "amd64" makes "libc6:amd64", which must split back to
    // "libc6".
    if (package.name.find(':') == std::string::npos) {
      const std::string stem = package.name + ":" + package.architecture;
      Require(halvane::SplitDpkgListName(stem).name == package.name,
              "a .list name gives the package back");
    }
    Require(halvane::NameWithoutAddress(package.maintainer).size() <= package.maintainer.size(),
            "a maintainer's name from the field");
  }
  return 0;
}
