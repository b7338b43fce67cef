/*
 * Builds an index of which installed dpkg package owns which file under a root, and answers owner
 * lookups. Build parses the status file, walks the sorted .list stems, matches each stem to a
 * package, and stores one hash per listed path in the canonical form that merged_ gives, along
 * with the package's id. OwnerOf hashes the canonical spelling of the path it is asked about and
 * finds candidates by scanning or by binary search. It confirms each candidate by reading that
 * package's .list again through Lists. The paths_ vector and the lookups_ counter are mutable
 * state shared by every lookup.
 */
#include "platform/linux/package_index.h"

#include <algorithm>
#include <functional>
#include <system_error>
#include <unordered_map>

#include "platform/linux/dpkg_status.h"
#include "platform/linux/root_files.h"
#include "platform/linux/text_lines.h"

namespace halvane {

namespace {

constexpr std::string_view kListSuffix = ".list";
constexpr std::string_view kMetainfoDirs[] = {"/usr/share/metainfo/", "/usr/share/appdata/"};

// The stems ("bash", "libc6:amd64") of the .list files in the dpkg info directory, sorted so
// that the first owner of a file shared by several packages is always the same one.
std::vector<std::string> ListFileStems(const std::filesystem::path& info_dir) {
  std::vector<std::string> stems;
  std::error_code error;
  // A directory that cannot be read, or an error partway through, ends the walk quietly; a missing
  // info directory gives an empty index.
  for (std::filesystem::directory_iterator it(info_dir, error), end; !error && it != end;
       it.increment(error)) {
    const std::string file = it->path().filename().string();
    // The length check keeps out a file named just ".list", whose stem would be empty.
    if (file.size() > kListSuffix.size() && file.ends_with(kListSuffix)) {
      stems.push_back(file.substr(0, file.size() - kListSuffix.size()));
    }
  }
  std::sort(stems.begin(), stems.end());
  return stems;
}

// Installed packages by "name:arch" and by bare name (the first of that name).
std::unordered_map<std::string, std::size_t> PackagesByListName(
    const std::vector<DpkgPackage>& packages) {
  std::unordered_map<std::string, std::size_t> by_name;
  for (std::size_t i = 0; i < packages.size(); ++i) {
    // Both keys use emplace, so the first package wins. With libc6:amd64 and libc6:i386 both
    // installed, "libc6" names whichever came first in the status file. A package with no
    // architecture gets only its bare name.
    if (!packages[i].architecture.empty()) {
      by_name.emplace(packages[i].name + ":" + packages[i].architecture, i);
    }
    by_name.emplace(packages[i].name, i);
  }
  return by_name;
}

// Calls `take` with each absolute path a .list text names, in its order.
template <typename Take>
void ForEachListedPath(std::string_view text, Take take) {
  ForEachLine(text, [&take](std::string_view line) {
    // Only lines that start with a slash and hold more than the slash are taken; blank lines and a
    // lone "/" are skipped.
    if (line.size() > 1 && line.front() == '/') {
      take(line);
    }
  });
}

bool IsMetainfoFile(std::string_view system_path) {
  if (!system_path.ends_with(".xml")) {
    return false;
  }
  // Files in subdirectories of these directories also match, because only the prefix and the
  // ".xml" suffix are checked.
  return std::any_of(std::begin(kMetainfoDirs), std::end(kMetainfoDirs),
                     [&](std::string_view dir) { return system_path.starts_with(dir); });
}

}  // namespace

PackageIndex PackageIndex::Build(const std::filesystem::path& root) {
  PackageIndex index;
  index.merged_ = MergedUsr::Detect(root);
  const std::vector<DpkgPackage> installed =
      ParseDpkgStatus(ReadFileBytes(UnderRoot(root, "/var/lib/dpkg/status")));
  const auto by_list_name = PackagesByListName(installed);
  const std::filesystem::path info_dir = UnderRoot(root, "/var/lib/dpkg/info");
  for (const std::string& stem : ListFileStems(info_dir)) {
    auto found = by_list_name.find(stem);
    if (found == by_list_name.end()) {
      // A stem that matches no "name:arch" key falls back to the name part that SplitDpkgListName
      // gives. A stem that matches neither key belongs to no installed package and is skipped.
      found = by_list_name.find(std::string(SplitDpkgListName(stem).name));
    }
    if (found == by_list_name.end()) {
      continue;
    }
    const DpkgPackage& package = installed[found->second];
    // The id indexes packages_ and list_files_, which grow together, so list_files_[id] is always
    // the file this package was indexed from.
    const auto id = static_cast<std::uint32_t>(index.packages_.size());
    index.packages_.push_back({package.name, package.summary, package.maintainer, {}});
    index.list_files_.push_back(info_dir / (stem + std::string(kListSuffix)));
    index.IndexList(ReadFileBytes(index.list_files_.back()), id);
  }
  // Sheds the spare capacity left by push_back growth, since no more paths are added after Build.
  index.paths_.shrink_to_fit();
  return index;
}

std::uint64_t PackageIndex::HashOf(std::string_view canonical_path) {
  return std::hash<std::string_view>{}(canonical_path);
}

void PackageIndex::IndexList(std::string_view list_text, std::uint32_t package_id) {
  ForEachListedPath(list_text, [&](std::string_view path) { AddOwnedPath(path, package_id); });
}

void PackageIndex::AddOwnedPath(std::string_view system_path, std::uint32_t package_id) {
  if (IsMetainfoFile(system_path)) {
    packages_[package_id].metainfo_files.emplace_back(system_path);
  }
  // The Rewrites check skips building a canonical string for paths merged_ leaves alone. Both
  // spellings of a rewritten path hash the same, matching what OwnerOf hashes.
  const std::uint64_t hash =
      merged_.Rewrites(system_path) ? HashOf(merged_.Canonical(system_path)) : HashOf(system_path);
  paths_.push_back({hash, package_id});
}

bool PackageIndex::Lists(std::uint32_t package_id, std::string_view canonical_path) const {
  bool listed = false;
  // After a match, the lambda stops comparing, but the rest of the .list text is still walked.
  ForEachListedPath(ReadFileBytes(list_files_[package_id]), [&](std::string_view path) {
    if (!listed) {
      listed = merged_.Rewrites(path) ? merged_.Canonical(path) == canonical_path
                                      : path == canonical_path;
    }
  });
  return listed;
}

const PackageRecord* PackageIndex::FirstListing(const ListedPath* begin, const ListedPath* end,
                                                std::uint64_t hash,
                                                std::string_view canonical_path) const {
  for (const ListedPath* listed = begin; listed != end; ++listed) {
    // The cheap hash test comes first, so a .list file is read only for a candidate whose hash
    // matches.
    if (listed->hash == hash && Lists(listed->package_id, canonical_path)) {
      return &packages_[listed->package_id];
    }
  }
  return nullptr;
}

void PackageIndex::SortPaths() const {
  // A stable sort keeps package order among equal hashes, so the binary search finds the same
  // first owner that a scan would.
  std::stable_sort(paths_.begin(), paths_.end(),
                   [](const ListedPath& a, const ListedPath& b) { return a.hash < b.hash; });
}

const PackageRecord* PackageIndex::OwnerOf(std::string_view system_path) const {
  // An empty path returns at once and does not count as a lookup.
  if (system_path.empty()) {
    return nullptr;
  }
  const std::string canonical = merged_.Canonical(system_path);
  const std::uint64_t hash = HashOf(canonical);
  const ListedPath* const first = paths_.data();
  // Lookups 1 to 16 scan every hash. The 17th sorts the hashes once and then searches; every later
  // lookup only searches.
  if (++lookups_ <= kScansBeforeHashing) {
    return FirstListing(first, first + paths_.size(), hash, canonical);
  }
  if (lookups_ == kScansBeforeHashing + 1) {
    SortPaths();
  }
  // The key's package_id is ignored, because the comparator looks at hashes only.
  const auto [from, to] =
      std::equal_range(paths_.begin(), paths_.end(), ListedPath{hash, 0},
                       [](const ListedPath& a, const ListedPath& b) { return a.hash < b.hash; });
  // The iterators become pointers into the same vector, so FirstListing walks just the run of
  // equal hashes.
  return FirstListing(first + (from - paths_.begin()), first + (to - paths_.begin()), hash,
                      canonical);
}

}  // namespace halvane
