#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/linux/merged_usr.h"

namespace halvane {

// An installed package as the file lookups need it.
struct PackageRecord {
  std::string name;                         // without architecture, as in /usr/share/doc/<name>
  std::string summary;                      // one-line description
  std::string maintainer;                   // "Name <address>"
  std::vector<std::string> metainfo_files;  // AppStream files the package ships
};

// Which installed dpkg package owns which file: var/lib/dpkg/status for the packages and
// var/lib/dpkg/info/<package>.list for their files, read once. A program asks about a few files
// (those of the processes holding sockets): the first lookups go through the listed paths in
// turn, which costs less than hashing some hundred thousand of them; after kScansBeforeHashing
// lookups the paths are hashed once, and each later lookup is one probe. Either way the first
// package that lists a path owns it. Not for lookups from several threads at once.
class PackageIndex {
 public:
  static constexpr std::size_t kScansBeforeHashing = 16;

  PackageIndex() = default;
  static PackageIndex Build(const std::filesystem::path& root);

  // The installed package that lists the file (either merged-/usr spelling), or null.
  const PackageRecord* OwnerOf(std::string_view system_path) const;

  std::size_t PackageCount() const { return packages_.size(); }
  // The paths the packages list, each as often as it is listed.
  std::size_t PathCount() const { return paths_.size(); }

 private:
  struct ListedPath {
    std::string_view path;
    std::uint32_t package_id;
  };
  void IndexListTexts();
  void AddOwnedPath(std::string_view system_path, std::uint32_t package_id);
  const ListedPath* Scan(std::string_view canonical_path) const;
  void HashPaths() const;

  MergedUsr merged_;
  std::vector<PackageRecord> packages_;
  // The .list contents and rewritten paths; the paths below point into them, so each text
  // keeps its address for the life of the index.
  std::vector<std::unique_ptr<const std::string>> texts_;
  std::vector<ListedPath> paths_;  // in the order of the sorted .list files
  mutable std::size_t lookups_ = 0;
  // The paths hashed, each to its first package; empty before kScansBeforeHashing lookups.
  mutable std::unordered_map<std::string_view, std::uint32_t> owners_;
};

}  // namespace halvane
