#pragma once
// A directory of a test's own below the system's temporary directory, removed with everything in
// it when the object goes. Header-only, the standard library only: Linux and Windows tests alike.
#include <filesystem>
#include <random>
#include <string>
#include <system_error>

namespace halvane::test_support {

class TempDir {
 public:
  // A new directory "<prefix><random digits>", private to the user as mkdtemp makes it. Throws
  // std::filesystem::filesystem_error when none can be made: the test fails then.
  explicit TempDir(const std::string& prefix = "halvane-") : path_(MakeUnique(prefix)) {}
  ~TempDir() { RemoveAll(path_); }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  // create_directory makes the name only when nobody has it yet, so two tests never share one.
  static std::filesystem::path MakeUnique(const std::string& prefix) {
    namespace fs = std::filesystem;
    const fs::path parent = fs::temp_directory_path();
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
      const fs::path candidate =
          parent / (prefix + std::to_string(random()) + std::to_string(random()));
      if (fs::create_directory(candidate)) {
        fs::permissions(candidate, fs::perms::owner_all);
        return candidate;
      }
    }
    throw fs::filesystem_error("no unused temporary directory name", parent,
                               std::make_error_code(std::errc::file_exists));
  }

  // Removes the tree, also what a test made read-only in it. Links are left as they are: their
  // targets lie anywhere.
  static void RemoveAll(const std::filesystem::path& path) {
    namespace fs = std::filesystem;
    if (path.empty())
      return;
    std::error_code error;
    fs::permissions(path, fs::perms::owner_all, fs::perm_options::add, error);
    for (fs::recursive_directory_iterator entry(path, error), end; !error && entry != end;
         entry.increment(error)) {
      std::error_code ignored;
      if (!entry->is_symlink(ignored))
        fs::permissions(entry->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    }
    fs::remove_all(path, error);
  }

  std::filesystem::path path_;
};

}  // namespace halvane::test_support
