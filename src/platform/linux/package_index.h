#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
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
// var/lib/dpkg/info/<package>.list for their files. The index keeps a 64-bit hash of each listed
// path, not the paths: a match is confirmed by reading that package's .list again, so a hash
// that two paths share never names a wrong owner, and some hundred thousand listed paths take a
// few megabytes instead of twenty. A program asks about a few files (those of the processes
// holding sockets): the first lookups go through the hashes in turn; after kScansBeforeHashing
// lookups the hashes are sorted once, and each later lookup is a binary search. Either way the
// first package that lists a path owns it. Not for lookups from several threads at once.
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
    std::uint64_t hash;  // of the path's canonical form
    std::uint32_t package_id;
  };
  static std::uint64_t HashOf(std::string_view canonical_path);
  void IndexList(std::string_view list_text, std::uint32_t package_id);
  void AddOwnedPath(std::string_view system_path, std::uint32_t package_id);
  // Whether the package's .list names the path now.
  bool Lists(std::uint32_t package_id, std::string_view canonical_path) const;
  const PackageRecord* FirstListing(const ListedPath* begin, const ListedPath* end,
                                    std::uint64_t hash, std::string_view canonical_path) const;
  void SortPaths() const;

  MergedUsr merged_;
  std::vector<PackageRecord> packages_;
  std::vector<std::filesystem::path> list_files_;  // by package
  // In the order of the sorted .list files; sorted by hash (stably) after kScansBeforeHashing
  // lookups.
  mutable std::vector<ListedPath> paths_;
  mutable std::size_t lookups_ = 0;
};

}  // namespace halvane
