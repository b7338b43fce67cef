/*
 * Tests AddressWorthNaming, which decides whether an address text is worth a reverse lookup and,
 * if so, gives its bytes and family. Empty, wildcard, unspecified, loopback, link-local,
 * multicast, reserved and broadcast addresses are refused, and so is any text that is not exactly
 * an address. An IPv4 address written as IPv6 with the ::ffff: prefix is looked up as IPv4 and
 * judged by its IPv4 bytes.
 */
#include "app/lookup_address.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace halvane {
namespace {

struct AddressCase {
  const char* text;
  bool worth;
  // Checked only for addresses that are accepted.
  bool ipv6 = false;  // when worth: looked up as IPv6
};

class AddressWorthNamingTest : public ::testing::TestWithParam<AddressCase> {};

TEST_P(AddressWorthNamingTest, LooksUpOnlyAddressesANameServerNames) {
  const AddressCase& c = GetParam();
  const std::optional<LookupAddress> address = AddressWorthNaming(c.text);
  ASSERT_EQ(address.has_value(), c.worth) << c.text;
  if (address) {
    EXPECT_EQ(address->ipv6, c.ipv6) << c.text;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, AddressWorthNamingTest,
    ::testing::Values(AddressCase{"93.184.216.34", true}, AddressCase{"10.1.2.3", true},
                      AddressCase{"223.255.255.255", true}, AddressCase{"2001:db8::1", true, true},
                      AddressCase{"::ffff:93.184.216.34", true, false},
                      // no address: listeners and UDP rows
                      AddressCase{"", false}, AddressCase{"*", false},
                      AddressCase{"0.0.0.0", false}, AddressCase{"0.1.2.3", false},
                      AddressCase{"::", false},
                      // loopback
                      AddressCase{"127.0.0.1", false}, AddressCase{"127.255.0.9", false},
                      AddressCase{"::1", false}, AddressCase{"::ffff:127.0.0.1", false},
                      // link-local, with and without a zone
                      AddressCase{"169.254.10.1", false}, AddressCase{"fe80::1%eth0", false},
                      AddressCase{"febf::1", false}, AddressCase{"fec0::1", true, true},
                      // multicast, reserved and broadcast
                      AddressCase{"224.0.0.251", false}, AddressCase{"239.1.1.1", false},
                      AddressCase{"240.0.0.1", false}, AddressCase{"255.255.255.255", false},
                      AddressCase{"ff02::fb", false},
                      // not an address
                      AddressCase{"93.184.216", false}, AddressCase{"256.1.1.1", false},
                      AddressCase{"example.com", false}, AddressCase{"1.2.3.4 ", false}));

TEST(LookupAddressBytes, KeepTheAddressInNetworkOrder) {
  const std::optional<LookupAddress> v4 = AddressWorthNaming("::ffff:1.2.3.4");
  ASSERT_TRUE(v4);
  EXPECT_EQ(v4->bytes[0], 1);
  EXPECT_EQ(v4->bytes[3], 4);
  const std::optional<LookupAddress> v6 = AddressWorthNaming("2001:db8::ab");
  ASSERT_TRUE(v6);
  // The group 2001 becomes bytes 0x20 and 0x01 with the high byte first, and the final ab lands in
  // bytes[15].
  EXPECT_EQ(v6->bytes[0], 0x20);
  EXPECT_EQ(v6->bytes[15], 0xab);
}

}  // namespace
}  // namespace halvane
