#include "snapshot/ipv6_text.h"

#include <gtest/gtest.h>

namespace halvane {
namespace {

Ipv6Bytes Groups(std::initializer_list<unsigned> groups) {
  Ipv6Bytes addr{};
  std::size_t i = 0;
  for (const unsigned group : groups) {
    addr[i++] = static_cast<std::uint8_t>(group >> 8);
    addr[i++] = static_cast<std::uint8_t>(group & 0xff);
  }
  return addr;
}

struct TextCase {
  Ipv6Bytes addr;
  std::uint32_t scope;
  std::string zone;
  std::string text;
};

TEST(Ipv6TextTest, WritesTheCanonicalForm) {
  const TextCase cases[] = {
      {Groups({0, 0, 0, 0, 0, 0, 0, 0}), 0, "", "::"},
      {Groups({0, 0, 0, 0, 0, 0, 0, 1}), 0, "", "::1"},
      {Groups({0x2001, 0xdb8, 0, 0, 0, 0, 0, 5}), 0, "", "2001:db8::5"},
      // One zero group is not shortened; leading zeros go; hex is lower case.
      {Groups({0x2001, 0xdb8, 0, 1, 1, 1, 1, 1}), 0, "", "2001:db8:0:1:1:1:1:1"},
      {Groups({0x2001, 0x0DB8, 0xABCD, 0x0012, 0, 0, 0, 0}), 0, "", "2001:db8:abcd:12::"},
      // Of two runs the longer one, of equal runs the first.
      {Groups({0x2001, 0, 0, 1, 0, 0, 0, 1}), 0, "", "2001:0:0:1::1"},
      {Groups({0x2001, 0xdb8, 0, 0, 1, 0, 0, 1}), 0, "", "2001:db8::1:0:0:1"},
      {Groups({1, 0, 0, 0, 0, 0, 0, 0}), 0, "", "1::"},
      {Groups({0xffff, 0xffff, 0xffff, 0xffff, 0xffff, 0xffff, 0xffff, 0xffff}), 0, "",
       "ffff:ffff:ffff:ffff:ffff:ffff:ffff:ffff"},
      {Groups({0, 0, 0, 0, 0, 0xffff, 0xc000, 0x0201}), 0, "", "::ffff:192.0.2.1"},
      // Link-local ends carry their zone.
      {Groups({0xfe80, 0, 0, 0, 0, 0, 0, 1}), 2, "eth0", "fe80::1%eth0"},
      {Groups({0xfe80, 0, 0, 0, 0, 0, 0, 1}), 7, "", "fe80::1%7"},
      // The unspecified address is no end on a link: a link-local listener's remote end.
      {Groups({0, 0, 0, 0, 0, 0, 0, 0}), 2, "veth0", "::"},
  };
  for (const TextCase& c : cases)
    EXPECT_EQ(Ipv6Text(c.addr, c.scope, c.zone), c.text) << c.text;
}

}  // namespace
}  // namespace halvane
