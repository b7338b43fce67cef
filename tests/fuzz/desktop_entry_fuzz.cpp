// libFuzzer target: desktop entries, and their Exec lines. Every key comes from the file, and
// the program of an Exec line is one of its words, unquoted.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "platform/linux/desktop_entries.h"

using halvane::fuzz::Require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const halvane::DesktopEntry entry = halvane::ParseDesktopEntry(bytes);
  for (const std::string* key : {&entry.name, &entry.exec, &entry.try_exec, &entry.type})
    Require(key->size() <= bytes.size(), "a key from the file");
  for (const std::string_view exec : {std::string_view(entry.exec), bytes}) {
    const std::string program = halvane::ExecProgram(exec);
    Require(program.size() <= exec.size(), "a program from the line");
  }
  return 0;
}
