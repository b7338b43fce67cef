#pragma once
#include <random>
#include <string>
#include <vector>

#include "view/sort_kind.h"

namespace halvane::view_test {

inline std::size_t Pick(std::mt19937& random, std::size_t count) {
  return std::uniform_int_distribution<std::size_t>(0, count - 1)(random);
}

// Short texts over a few letters in both cases, '_' (between the cases once folded), a
// Chinese character and a high byte: ties, case variants, prefixes and bytes above 0x7f.
inline std::string RandomText(std::mt19937& random, bool withZeroBytes) {
  static const std::vector<std::string> kPieces = {
      "a", "A", "b", "B", "_", "z", "0", "9", "\xe7\xb3\xbb", "\xff", " "};
  std::string text;
  const int length = std::uniform_int_distribution<int>(0, 3)(random);
  for (int i = 0; i < length; ++i) {
    text += kPieces[Pick(random, kPieces.size())];
    if (withZeroBytes && std::uniform_int_distribution<int>(0, 9)(random) == 0)
      text += '\0';
  }
  return text;
}

// Numbers with and without leading zeros, at the ends of 16, 32 and 64 bits and beyond.
inline std::string RandomNumber(std::mt19937& random) {
  static const std::vector<std::string> kNumbers = {"0",
                                                    "00",
                                                    "7",
                                                    "07",
                                                    "80",
                                                    "080",
                                                    "135",
                                                    "445",
                                                    "2024",
                                                    "10000",
                                                    "65535",
                                                    "4294967296",
                                                    "18446744073709551615",
                                                    "18446744073709551616",
                                                    "-1",
                                                    "*"};
  if (Pick(random, 2) == 0)
    return std::to_string(Pick(random, 70000));
  return kNumbers[Pick(random, kNumbers.size())];
}

// IPv4 and IPv6 addresses, one address in several forms, zones in both cases, and texts that
// are no address.
inline std::string RandomAddress(std::mt19937& random) {
  static const std::vector<std::string> kAddresses = {
      "0.0.0.0",      "127.0.0.1",  "::",           "::1",
      "0:0::1",       "fe80::1",    "FE80::1",      "fe80::1%eth0",
      "fe80::1%ETH0", "fe80::1%lo", "fe80::2%eth0", "::ffff:10.0.0.1",
      "[::1]",        "*",          "1.2.3",        "%eth0",
      "fe80::1%"};
  if (Pick(random, 2) == 0) {
    static const std::vector<std::string> kBytes = {"0", "1", "9", "10", "127", "255"};
    std::string address = kBytes[Pick(random, kBytes.size())];
    for (int i = 0; i < 3; ++i)
      address += "." + kBytes[Pick(random, kBytes.size())];
    return address;
  }
  return kAddresses[Pick(random, kAddresses.size())];
}

inline std::string RandomTime(std::mt19937& random) {
  static const std::vector<std::string> kTimes = {"2024-01-02 03:04:05", "2024-01-10 00:00:00",
                                                  "2023-12-31 23:59:59", "2024-01-02 03:04:05",
                                                  "2024-01-02T03:04:05", "2024-1-2 3:4:5"};
  return kTimes[Pick(random, kTimes.size())];
}

// A cell of a column of the kind: mostly values of the kind, some empty or random texts.
inline std::string RandomCell(std::mt19937& random, SortKind kind, bool withZeroBytes) {
  if (kind == SortKind::Text || Pick(random, 5) == 0)
    return RandomText(random, withZeroBytes);
  switch (kind) {
    case SortKind::Number:
      return RandomNumber(random);
    case SortKind::Address:
      return RandomAddress(random);
    case SortKind::Time:
      return RandomTime(random);
    case SortKind::Text:
      break;
  }
  return {};
}

}  // namespace halvane::view_test
