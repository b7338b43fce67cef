/*
 * Builds what the Linux connection-table tests compare against and read from: SocketEntry values
 * made from address text, paths to recorded fixtures with their text or hex datagrams, and a
 * temporary directory laid out like /proc. PrintTo lets gtest show a SocketEntry as its state,
 * endpoints and inode. FakeProcRoot makes its non-process entries in the constructor. AddProcess,
 * AddProcessWithoutStat and WriteFile then add to that same directory, and path() gives its root
 * to the code under test.
 */
#pragma once
// Helpers shared by the tests of the Linux connection tables: recorded fixtures, socket
// entries and a fake /proc built in a temporary directory.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "fakes/fake_connection_tables.h"
#include "platform/linux/socket_entry.h"
#include "snapshot/ipv6_text.h"
#include "snapshot/text_forms.h"
#include "support/temp_dir.h"

namespace halvane {

// gtest finds this overload by argument-dependent lookup in namespace halvane when an expectation
// on a SocketEntry fails. IPv6 addresses go in brackets so the port's colon stays apart from the
// address's own colons.
inline void PrintTo(const SocketEntry& entry, std::ostream* out) {
  const std::string local =
      entry.ipv6 ? "[" + Ipv6Text(entry.localAddr6, entry.scope) + "]" : Ipv4Text(entry.localAddr);
  const std::string remote = entry.ipv6 ? "[" + Ipv6Text(entry.remoteAddr6, entry.scope) + "]"
                                        : Ipv4Text(entry.remoteAddr);
  *out << "{state " << entry.linuxState << ", " << local << ':' << entry.localPort << " -> "
       << remote << ':' << entry.remotePort << ", inode " << entry.inode << '}';
}

namespace test_support {

// An IPv4 endpoint. Fields not set here, ipv6 and scope among them, keep SocketEntry's own
// defaults.
inline SocketEntry Entry(int linuxState, const std::string& localIp, std::uint16_t localPort,
                         const std::string& remoteIp, std::uint16_t remotePort,
                         std::uint64_t inode) {
  SocketEntry entry;
  entry.linuxState = linuxState;
  entry.localAddr = fakes::Addr(localIp);
  entry.localPort = localPort;
  entry.remoteAddr = fakes::Addr(remoteIp);
  entry.remotePort = remotePort;
  entry.inode = inode;
  return entry;
}

// An IPv6 endpoint as the tables list it, its addresses as "2001:db8::1" text.
inline SocketEntry Entry6(int linuxState, const std::string& localIp, std::uint16_t localPort,
                          const std::string& remoteIp, std::uint16_t remotePort,
                          std::uint64_t inode, std::uint32_t scope = 0) {
  SocketEntry entry;
  entry.linuxState = linuxState;
  entry.ipv6 = true;
  entry.localAddr6 = fakes::Addr6(localIp);
  entry.localPort = localPort;
  entry.remoteAddr6 = fakes::Addr6(remoteIp);
  entry.remotePort = remotePort;
  entry.inode = inode;
  // SocketEntry keeps a single scope, so it applies to both addresses, and PrintTo shows it on
  // each side.
  entry.scope = scope;
  return entry;
}

// A file of tests/data/platform_linux; HALVANE_TEST_DATA names tests/data when set.
inline std::filesystem::path DataFile(const std::string& name) {
  // Without the variable, the path comes from this header's own location: tests/platform_linux, up
  // one level to tests, then into data.
  const char* root = std::getenv("HALVANE_TEST_DATA");
  const std::filesystem::path data =
      root != nullptr ? std::filesystem::path(root)
                      : std::filesystem::path(__FILE__).parent_path().parent_path() / "data";
  return data / "platform_linux" / name;
}

inline std::string ReadTextFile(const std::filesystem::path& path) {
  // Binary mode keeps \r\n and every other byte as it is in the fixture. A file that yields
  // nothing gives an empty string.
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// A recorded dump: one datagram a line, as hex.
inline std::vector<std::vector<std::byte>> ReadHexDatagrams(const std::filesystem::path& path) {
  std::vector<std::vector<std::byte>> datagrams;
  std::istringstream lines(ReadTextFile(path));
  std::string line;
  while (std::getline(lines, line)) {
    // Every line, a blank one included, adds a datagram, so an empty line gives an empty datagram.
    std::vector<std::byte>& bytes = datagrams.emplace_back();
    // Two hex digits make one byte, so "0a1F" gives 0x0a and 0x1f. Because i + 1 must stay below
    // the size, an odd last digit is dropped. So is the trailing \r that getline leaves on a CRLF
    // file: "0a1F\r" has size 5, and i = 4 stops the loop.
    for (std::size_t i = 0; i + 1 < line.size(); i += 2) {
      bytes.push_back(static_cast<std::byte>(std::stoi(line.substr(i, 2), nullptr, 16)));
    }
  }
  return datagrams;
}

// A /proc look-alike: process directories with fd links and stat files, and net/ tables.
class FakeProcRoot {
 public:
  FakeProcRoot() {
    // Entries of a real /proc that are not processes.
    std::filesystem::create_directories(dir_.path() / "net");
    // 12abc begins with digits and holds a link to socket inode 999999. A reader that took it for
    // a process would report that socket.
    std::filesystem::create_directories(dir_.path() / "sys" / "fd");
    std::filesystem::create_directories(dir_.path() / "12abc" / "fd");
    std::filesystem::create_symlink("socket:[999999]", dir_.path() / "12abc" / "fd" / "3");
  }

  // A process holding one descriptor per link target, numbered from 3.
  void AddProcess(std::uint32_t pid, std::uint32_t ppid, const std::vector<std::string>& targets,
                  const std::string& comm = "server") {
    // The stat line follows the kernel's field order: pid, comm in parentheses, state S, ppid,
    // then the pid again as process group and session, tty 0, foreground group -1 and the flags
    // field.
    AddProcessWithoutStat(pid, targets);
    WriteFile(std::to_string(pid) + "/stat", std::to_string(pid) + " (" + comm + ") S " +
                                                 std::to_string(ppid) + " " + std::to_string(pid) +
                                                 " " + std::to_string(pid) + " 0 -1 4194560\n");
  }

  void AddProcessWithoutStat(std::uint32_t pid, const std::vector<std::string>& targets) {
    const std::filesystem::path fdDir = dir_.path() / std::to_string(pid) / "fd";
    std::filesystem::create_directories(fdDir);
    int fd = 3;
    // The loop finds the first free number from 3, so a second call for the same pid adds links
    // after the existing ones instead of clashing with them.
    while (std::filesystem::exists(fdDir / std::to_string(fd))) {
      ++fd;
    }
    for (const std::string& target : targets) {
      // A symlink's target is only text, as in /proc, so "socket:[N]" need not exist anywhere.
      std::filesystem::create_symlink(target, fdDir / std::to_string(fd++));
    }
  }

  void WriteFile(const std::string& relativePath, const std::string& text) {
    const std::filesystem::path path = dir_.path() / relativePath;
    std::filesystem::create_directories(path.parent_path());
    // Parent directories are made first, so paths such as "net/tcp" or "<pid>/stat" can be written
    // in any order. A file written again is replaced, since ofstream truncates.
    std::ofstream(path, std::ios::binary) << text;
  }

  // The root to pass to the code under test in place of /proc. The directory belongs to the
  // TempDir member, so it is valid only while this object lives.
  std::string path() const { return dir_.path().string(); }

 private:
  TempDir dir_;
};

// The fd link text the kernel gives a socket: inode 4242 gives "socket:[4242]".
inline std::string SocketLink(std::uint64_t inode) {
  return "socket:[" + std::to_string(inode) + "]";
}

}  // namespace test_support
}  // namespace halvane
