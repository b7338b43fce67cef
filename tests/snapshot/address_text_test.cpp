#include "snapshot/address_text.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace halvane {
namespace {

struct Ipv4Case {
  const char* text;
  std::optional<Ipv4Bytes> bytes;
};

TEST(ReadIpv4TextTest, ReadsDottedDecimalOnly) {
  const Ipv4Case cases[] = {
      {"127.0.0.1", Ipv4Bytes{127, 0, 0, 1}},
      {"0.0.0.0", Ipv4Bytes{0, 0, 0, 0}},
      {"255.255.255.255", Ipv4Bytes{255, 255, 255, 255}},
      {"010.1.1.1", Ipv4Bytes{10, 1, 1, 1}},
      {"256.0.0.1", std::nullopt},
      {"1.2.3", std::nullopt},
      {"1.2.3.4.5", std::nullopt},
      {"1..3.4", std::nullopt},
      {"1.2.3.4 ", std::nullopt},
      {"+1.2.3.4", std::nullopt},
      {"-1.2.3.4", std::nullopt},
      {"0001.2.3.4", std::nullopt},
      {"a.b.c.d", std::nullopt},
      {"*", std::nullopt},
      {"", std::nullopt},
  };
  for (const Ipv4Case& c : cases)
    EXPECT_EQ(ReadIpv4Text(c.text), c.bytes) << c.text;
}

Ipv6Bytes Bytes(std::initializer_list<std::pair<std::size_t, std::uint8_t>> set) {
  Ipv6Bytes bytes{};
  for (const auto& [at, value] : set)
    bytes[at] = value;
  return bytes;
}

struct Ipv6Case {
  const char* text;
  std::optional<Ipv6Bytes> bytes;
};

TEST(ReadIpv6TextTest, ReadsTheTextFormsOfRfc4291) {
  const Ipv6Case cases[] = {
      {"::", Ipv6Bytes{}},
      {"::1", Bytes({{15, 1}})},
      {"fe80::1", Bytes({{0, 0xfe}, {1, 0x80}, {15, 1}})},
      {"FE80::1", Bytes({{0, 0xfe}, {1, 0x80}, {15, 1}})},
      {"1::", Bytes({{1, 1}})},
      {"1:2:3:4:5:6:7:8",
       Bytes({{1, 1}, {3, 2}, {5, 3}, {7, 4}, {9, 5}, {11, 6}, {13, 7}, {15, 8}})},
      {"abcd::ef01:2", Bytes({{0, 0xab}, {1, 0xcd}, {12, 0xef}, {13, 0x01}, {15, 2}})},
      {"::ffff:10.0.0.1", Bytes({{10, 0xff}, {11, 0xff}, {12, 10}, {15, 1}})},
      {"1:2:3:4:5:6:1.2.3.4",
       Bytes(
           {{1, 1}, {3, 2}, {5, 3}, {7, 4}, {9, 5}, {11, 6}, {12, 1}, {13, 2}, {14, 3}, {15, 4}})},
      {"1:2:3:4:5:6:7", std::nullopt},
      {"1:2:3:4:5:6:7:8:9", std::nullopt},
      {"1:2:3:4::5:6:7:8", std::nullopt},  // "::" stands for at least one group
      {"1::2::3", std::nullopt},
      {":::", std::nullopt},
      {":1::2", std::nullopt},
      {"1::2:", std::nullopt},
      {"12345::", std::nullopt},
      {"g::1", std::nullopt},
      {"1.2.3.4::", std::nullopt},
      {"::1.2.3", std::nullopt},
      {"::1%eth0", std::nullopt},
      {"127.0.0.1", std::nullopt},
      {"[::1]", std::nullopt},
      {"", std::nullopt},
  };
  for (const Ipv6Case& c : cases)
    EXPECT_EQ(ReadIpv6Text(c.text), c.bytes) << c.text;
}

TEST(SplitZoneTest, SplitsAtTheFirstPercentSign) {
  const struct {
    const char* text;
    const char* address;
    const char* zone;
  } cases[] = {{"fe80::1%eth0", "fe80::1", "eth0"},
               {"fe80::1", "fe80::1", ""},
               {"fe80::1%", "fe80::1", ""},
               {"%a%b", "", "a%b"}};
  for (const auto& c : cases) {
    const ZonedText zoned = SplitZone(c.text);
    EXPECT_EQ(zoned.address, c.address) << c.text;
    EXPECT_EQ(zoned.zone, c.zone) << c.text;
  }
}

}  // namespace
}  // namespace halvane
