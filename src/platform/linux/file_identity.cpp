/*
 * Answers what a program file is, from the package database and the desktop entries under a root.
 * Lookup reads whichever index is unread, then answers each path from a cache, building misses
 * with Describe and CompanyOf. Revalidate marks an index unread when its stamps differ. ReadAhead
 * may start the package read on another thread for ReadPackages to collect.
 */
#include "platform/linux/file_identity.h"

#include "platform/linux/appstream.h"
#include "platform/linux/copyright_holder.h"
#include "platform/linux/dpkg_status.h"

#include <system_error>

namespace halvane {

namespace {

constexpr std::string_view kStatusFile = "/var/lib/dpkg/status";
constexpr std::string_view kInfoDir = "/var/lib/dpkg/info";
// The programs of one machine are far fewer; past this the cache starts afresh.
constexpr std::size_t kMaxCachedResults = 4096;

}  // namespace

FileVersionStrings FileIdentity::Lookup(std::string_view path) {
  if (path.empty()) {
    return {};
  }
  // Both indexes are read before the cache is probed, because reading either one clears results_;
  // so no cached answer outlives the index it came from.
  if (!packages_read_) {
    ReadPackages();
  }
  if (!desktop_read_) {
    ReadDesktopEntries();
  }
  std::string key(path);
  if (const auto cached = results_.find(key); cached != results_.end()) {
    return cached->second;
  }
  FileVersionStrings result = Describe(path, ResolveInRoot(root_, path));
  // The whole cache is dropped at once: with 4096 paths cached, the next new path empties it and
  // becomes its only entry.
  if (results_.size() >= kMaxCachedResults) {
    results_.clear();
  }
  results_.emplace(std::move(key), result);
  return result;
}

void FileIdentity::Revalidate() {
  if (packages_read_ && PackageDatabaseChanged()) {
    packages_read_ = false;
  }
  if (desktop_read_ && DesktopEntriesChanged()) {
    desktop_read_ = false;
  }
}

void FileIdentity::ReadAhead() {
  if (!packages_read_ && !packages_ahead_.valid()) {
    StartReadingPackages(std::launch::async);
  }
}

void FileIdentity::StartReadingPackages(std::launch policy) {
  // Stamps are taken before the read starts, so a change made while it runs leaves them stale and
  // Revalidate reads again.
  status_stamp_ = StampOf(UnderRoot(root_, kStatusFile));
  info_dir_stamp_ = StampOf(UnderRoot(root_, kInfoDir));
  const auto build = [root = root_] { return PackageIndex::Build(root); };
  try {
    packages_ahead_ = std::async(policy, build);
  } catch (const std::system_error&) {
    packages_ahead_ = std::async(std::launch::deferred, build);  // no thread could start
  }
}

void FileIdentity::ReadPackages() {
  if (!packages_ahead_.valid()) {
    StartReadingPackages(std::launch::deferred);
  }
  // get runs a deferred read here on the calling thread, or waits for one already started. It
  // leaves the future empty, so the next read starts anew.
  packages_ = packages_ahead_.get();
  packages_read_ = true;
  // companies_ is keyed by the addresses of records in the old index, which the assignment above
  // replaced.
  companies_.clear();
  results_.clear();
}

void FileIdentity::ReadDesktopEntries() {
  desktop_ = DesktopEntryIndex::Build(root_);
  desktop_read_ = true;
  results_.clear();
}

bool FileIdentity::PackageDatabaseChanged() const {
  return StampOf(UnderRoot(root_, kStatusFile)) != status_stamp_ ||
         StampOf(UnderRoot(root_, kInfoDir)) != info_dir_stamp_;
}

bool FileIdentity::DesktopEntriesChanged() const {
  for (const auto& [dir, stamp] : desktop_.Sources()) {
    if (StampOf(dir) != stamp) {
      return true;
    }
  }
  return false;
}

FileVersionStrings FileIdentity::Describe(std::string_view path, std::string_view target) {
  const PackageRecord* owner = packages_.OwnerOf(path);
  // The link's own name wins; the file it leads to is asked only when the name has no owner.
  if (owner == nullptr && !target.empty()) {
    owner = packages_.OwnerOf(target);
  }
  FileVersionStrings result;
  result.description = desktop_.NameFor(path);
  if (result.description.empty() && !target.empty()) {
    result.description = desktop_.NameFor(target);
  }
  if (owner == nullptr) {
    return result;
  }
  if (result.description.empty()) {
    result.description = owner->summary;
  }
  result.company = CompanyOf(*owner);
  return result;
}

const std::string& FileIdentity::CompanyOf(const PackageRecord& package) {
  const auto cached = companies_.find(&package);
  if (cached != companies_.end()) {
    return cached->second;
  }
  std::string company;
  for (const std::string& metainfo : package.metainfo_files) {
    company = AppStreamDeveloperName(ReadUnderRoot(metainfo));
    if (!company.empty()) {
      break;
    }
  }
  // The upstream, never the Debian maintainer who packaged it.
  if (company.empty())
    company = UpstreamName(ReadUnderRoot("/usr/share/doc/" + package.name + "/copyright"));
  // An empty company is cached too, so a package without one is not looked up again.
  return companies_.emplace(&package, std::move(company)).first->second;
}

std::string FileIdentity::ReadUnderRoot(std::string_view system_path) const {
  const std::string resolved = ResolveInRoot(root_, system_path);
  if (resolved.empty()) {
    return {};
  }
  return ReadFileBytes(UnderRoot(root_, resolved), 4u << 20);
}

}  // namespace halvane
