// libFuzzer target: a services database ("name port/protocol" lines). Every name found is one
// printable word.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "snapshot/port_services.h"

using halvane::fuzz::Require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const halvane::PortServices services(std::string_view(reinterpret_cast<const char*>(data), size));
  for (const std::uint16_t port : {0, 7, 22, 53, 80, 443, 65535}) {
    for (const halvane::Transport transport : {halvane::Transport::Tcp, halvane::Transport::Udp}) {
      const std::string& name = services.NameOf(port, transport);
      for (const char c : name)
        Require(c > ' ' && c < 0x7f, "a service name is one printable word");
    }
  }
  return 0;
}
