// libFuzzer target: the owner scan over a /proc look-alike that the input describes, written to
// a fresh folder below TMPDIR for each input. One entry a line:
//   PID fd N TARGET            a descriptor link PID/fd/N to TARGET
//   PID task TID fd N TARGET   a descriptor link of a task, PID/task/TID/fd/N
//   PID file N                 a plain file among the descriptors, PID/fd/N
//   PID stat TEXT              the process's stat line
// Names are made of the numbers only; TARGET and TEXT are any bytes. Every socket has one of
// its holders for owner, every socket of a listed descriptor directory is found, and the scan
// sees everything it was allowed to.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "fuzz_check.h"
#include "platform/linux/fd_link_scan.h"
#include "platform/linux/socket_owners.h"
#include "snapshot/whole_number.h"
#include "support/temp_dir.h"

using halvane::WholeNumber;
using halvane::fuzz::Require;

namespace {

namespace fs = std::filesystem;

constexpr std::size_t kMostEntries = 64;
constexpr std::uint32_t kMostDescriptor = 1u << 20;

// The sockets the tree gives each process: from its own descriptors, and from its tasks'.
struct Holdings {
  std::map<std::uint64_t, std::set<std::uint32_t>> holders;  // by inode, own or a task's
  std::set<std::uint64_t> inOwnDirectories;  // those a process's own directory lists
};

// The next word of the line, up to a space; the line goes on after that space.
std::string_view NextWord(std::string_view& line) {
  const std::size_t space = line.find(' ');
  const std::string_view word = line.substr(0, space);
  line.remove_prefix(space == std::string_view::npos ? line.size() : space + 1);
  return word;
}

void AddLink(const fs::path& folder, std::uint32_t pid, std::uint32_t descriptor,
             std::string_view target, bool own, Holdings& holdings) {
  if (target.empty() || target.find('\0') != std::string_view::npos || descriptor > kMostDescriptor)
    return;
  std::error_code error;
  fs::create_directories(folder, error);
  fs::create_symlink(fs::path(std::string(target)), folder / std::to_string(descriptor), error);
  if (error)
    return;
  if (const auto inode = halvane::SocketInodeOfLink(target)) {
    holdings.holders[*inode].insert(pid);
    // As the kernel writes it; leading zeros may make a link too long to be read as a socket.
    if (own && target == "socket:[" + std::to_string(*inode) + "]")
      holdings.inOwnDirectories.insert(*inode);
  }
}

// Writes one entry below `root`; lines that describe none are skipped.
void AddEntry(const fs::path& root, std::string_view line, Holdings& holdings) {
  const auto pid = WholeNumber<std::uint32_t>(NextWord(line));
  const std::string_view kind = NextWord(line);
  if (!pid)
    return;
  const fs::path process = root / std::to_string(*pid);
  std::error_code error;
  if (kind == "fd") {
    if (const auto descriptor = WholeNumber<std::uint32_t>(NextWord(line)))
      AddLink(process / "fd", *pid, *descriptor, line, true, holdings);
  } else if (kind == "task") {
    const auto tid = WholeNumber<std::uint32_t>(NextWord(line));
    const bool fd = NextWord(line) == "fd";
    const auto descriptor = WholeNumber<std::uint32_t>(NextWord(line));
    if (tid && fd && descriptor)
      AddLink(process / "task" / std::to_string(*tid) / "fd", *pid, *descriptor, line, false,
              holdings);
  } else if (kind == "file") {
    const auto descriptor = WholeNumber<std::uint32_t>(NextWord(line));
    if (descriptor && *descriptor <= kMostDescriptor &&
        fs::create_directories(process / "fd", error))
      std::ofstream(process / "fd" / std::to_string(*descriptor));
  } else if (kind == "stat") {
    fs::create_directories(process, error);
    std::ofstream(process / "stat", std::ios::binary) << line;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // A folder of this process's own below TMPDIR, removed as the process ends.
  static const halvane::test_support::TempDir scratch("halvane-owners-");
  const fs::path root = scratch.path() / "proc";
  std::error_code error;
  fs::remove_all(root, error);
  fs::create_directories(root, error);
  Holdings holdings;
  std::string_view input(reinterpret_cast<const char*>(data), size);
  for (std::size_t entries = 0; !input.empty() && entries < kMostEntries; ++entries) {
    const std::size_t end = input.find('\n');
    AddEntry(root, input.substr(0, end), holdings);
    input.remove_prefix(end == std::string_view::npos ? input.size() : end + 1);
  }

  const halvane::SocketOwnerIndex index = halvane::SocketOwnerIndex::Scan(root.string());
  Require(index.Complete(), "every descriptor of this account's tree read");
  for (const halvane::SocketHolding& owner : index.Owners()) {
    const auto holders = holdings.holders.find(owner.inode);
    Require(holders != holdings.holders.end() && holders->second.count(owner.pid) == 1,
            "a socket's owner holds it");
  }
  for (const std::uint64_t inode : holdings.inOwnDirectories)
    Require(index.Knows(inode), "every socket of a process's own descriptors found");
  fs::remove_all(root, error);
  return 0;
}
