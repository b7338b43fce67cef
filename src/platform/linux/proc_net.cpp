/*
 * Parses the text socket tables under procRoot/net (the tcp and udp files) into SocketEntry
 * records. Each line is split into its first ten columns, and the endpoints, state, UID and inode
 * are decoded. IPv6 sockets are expanded into endpoints by EndpointsOfIpv6Socket. Lines that fail
 * any check are dropped, as are repeats of an inode already seen. ReadProcNetTable reads the whole
 * file before parsing.
 */
#include "platform/linux/proc_net.h"

#include "platform/linux/resource_error.h"
#include "snapshot/whole_number.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <optional>
#include <unordered_set>

namespace halvane {
namespace {

// The columns of a line: sl, local_address, rem_address, st, tx:rx, tr:when, retrnsmt, uid,
// timeout, inode, then more that are not read.
constexpr std::size_t kLocalColumn = 1;
constexpr std::size_t kRemoteColumn = 2;
constexpr std::size_t kStateColumn = 3;
constexpr std::size_t kUidColumn = 7;
constexpr std::size_t kInodeColumn = 9;
constexpr std::size_t kColumnsRead = 10;

struct Columns {
  std::array<std::string_view, kColumnsRead> words{};
  std::size_t count = 0;
};

// The first kColumnsRead whitespace-separated words of `line`; fewer when the line has fewer.
Columns SplitColumns(std::string_view line) {
  Columns columns;
  std::size_t pos = 0;
  while (columns.count < kColumnsRead) {
    pos = line.find_first_not_of(" \t", pos);
    if (pos == std::string_view::npos) {
      break;
    }
    const std::size_t end = std::min(line.find_first_of(" \t", pos), line.size());
    // find_first_of gives npos for the last word, which std::min clamps to the line's end.
    columns.words[columns.count++] = line.substr(pos, end - pos);
    pos = end;
  }
  return columns;
}

// Hex words of raw 32-bit values in host order, as the kernel prints them, back into bytes.
template <std::size_t N>
std::optional<std::array<std::uint8_t, N>> ParseAddressHex(std::string_view hex) {
  std::array<std::uint8_t, N> bytes{};
  for (std::size_t word = 0; word < N / 4; ++word) {
    // The caller has checked the length as 8 or 32, so each substr is a full word. On a
    // little-endian host, "0100007F" parses to 0x0100007F, whose bytes in memory are 7F 00 00 01,
    // that is 127.0.0.1.
    const auto value = WholeNumber<std::uint32_t>(hex.substr(word * 8, 8), 16);
    if (!value) {
      return std::nullopt;
    }
    std::memcpy(bytes.data() + word * 4, &*value, 4);
  }
  return bytes;
}

struct ParsedEnd {
  bool ipv6 = false;
  Ipv6Bytes addr{};  // an IPv4 address fills the first four bytes
  std::uint16_t port = 0;
};

std::optional<ParsedEnd> ParseEnd(std::string_view text) {
  const std::size_t colon = text.find(':');
  // The port must be exactly four hex digits after the first colon: "0100007F:0050" gives port
  // 0x50, that is 80.
  if (colon == std::string_view::npos || text.size() - colon - 1 != 4) {
    return std::nullopt;
  }
  const std::string_view hex = text.substr(0, colon);
  const auto port = WholeNumber<std::uint16_t>(text.substr(colon + 1), 16);
  if (!port) {
    return std::nullopt;
  }
  ParsedEnd end;
  end.port = *port;
  // Eight hex digits mean IPv4 and thirty-two mean IPv6; any other length rejects the field.
  if (hex.size() == 8) {
    const auto addr = ParseAddressHex<4>(hex);
    if (!addr) {
      return std::nullopt;
    }
    std::memcpy(end.addr.data(), addr->data(), addr->size());
  } else if (hex.size() == 32) {
    const auto addr = ParseAddressHex<16>(hex);
    if (!addr) {
      return std::nullopt;
    }
    end.ipv6 = true;
    end.addr = *addr;
  } else {
    return std::nullopt;
  }
  return end;
}

Ipv4Bytes FirstFour(const Ipv6Bytes& addr) {
  return {addr[0], addr[1], addr[2], addr[3]};
}

SocketEndpoints ParseLine(std::string_view line) {
  const Columns columns = SplitColumns(line);
  // The header line fails here because its first word does not end in ':', while data lines start
  // with "0:", "1:" and so on.
  if (columns.count < kColumnsRead || columns.words[0].back() != ':') {
    return {};
  }
  const auto local = ParseEnd(columns.words[kLocalColumn]);
  const auto remote = ParseEnd(columns.words[kRemoteColumn]);
  // State is hex, while UID and inode are decimal, as the kernel prints them.
  const auto state = WholeNumber<std::uint8_t>(columns.words[kStateColumn], 16);
  const auto uid = WholeNumber<std::uint32_t>(columns.words[kUidColumn], 10);
  const auto inode = WholeNumber<std::uint64_t>(columns.words[kInodeColumn], 10);
  // A line with any bad column, or with local and remote ends of different families, is dropped
  // whole.
  if (!local || !remote || !state || !uid || !inode || local->ipv6 != remote->ipv6) {
    return {};
  }
  SocketEntry base;
  base.linuxState = *state;
  base.localPort = local->port;
  base.remotePort = remote->port;
  base.inode = *inode;
  base.uid = *uid;
  if (local->ipv6) {
    // The file names no interface: a link-local endpoint is listed without its zone.
    return EndpointsOfIpv6Socket(base, local->addr, remote->addr, false, 0);
  }
  base.localAddr = FirstFour(local->addr);
  base.remoteAddr = FirstFour(remote->addr);
  SocketEndpoints endpoints;
  endpoints.Add(base);
  return endpoints;
}

std::optional<std::string> ReadWholeFile(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    ThrowIfOutOfResources(errno);  // a table that could not be read is not empty
    return std::nullopt;
  }
  std::string text;
  char chunk[64 * 1024];
  for (;;) {
    // Reads in 64 KiB chunks until end of file and retries on EINTR; another read error ends the
    // loop and keeps the text read so far.
    const ssize_t got = ::read(fd, chunk, sizeof chunk);
    if (got < 0 && errno == EINTR) {
      continue;
    }
    if (got <= 0) {
      break;
    }
    text.append(chunk, static_cast<std::size_t>(got));
  }
  ::close(fd);
  return text;
}

}  // namespace

std::vector<SocketEntry> ParseProcNetTable(std::string_view text) {
  std::vector<SocketEntry> entries;
  std::unordered_set<std::uint64_t> inodes;
  std::size_t pos = 0;
  while (pos < text.size()) {
    // A last line without a newline still runs to the end of the text.
    const std::size_t end = std::min(text.find('\n', pos), text.size());
    const SocketEndpoints endpoints = ParseLine(text.substr(pos, end - pos));
    pos = end + 1;
    // The first endpoint's inode stands for the line, and a later line with that inode is skipped
    // whole. Inode 0 is never deduplicated, so every such line is kept.
    if (endpoints.count == 0 ||
        (endpoints.items[0].inode != 0 && !inodes.insert(endpoints.items[0].inode).second)) {
      continue;
    }
    for (std::size_t i = 0; i < endpoints.count; ++i)
      entries.push_back(endpoints.items[i]);
  }
  return entries;
}

std::vector<SocketEntry> ReadProcNetTable(const std::string& procRoot, std::string_view name) {
  const std::optional<std::string> text = ReadWholeFile(procRoot + "/net/" + std::string(name));
  // A file that could not be opened, without running out of resources, gives the same empty table
  // as a file with no sockets.
  return text ? ParseProcNetTable(*text) : std::vector<SocketEntry>{};
}

}  // namespace halvane
