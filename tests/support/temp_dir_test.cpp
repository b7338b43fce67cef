/*
 * Checks TempDir, a scoped temporary directory. Each case makes one with a name prefix and checks
 * that it is a new, empty folder directly under the system temporary directory whose name begins
 * with that prefix. The case then fills it in its own way, and once the scope has ended it checks
 * that the folder is gone. A second test expects two default-constructed ones to have different
 * paths.
 */
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace halvane::test_support {
namespace {

namespace fs = std::filesystem;

TEST(TempDir, MakesAFreshDirectoryOfItsOwnAndRemovesItWithItsContent) {
  const struct {
    const char* what;
    void (*fill)(const fs::path& dir);
  } cases[] = {
      {"empty", [](const fs::path&) {}},
      {"a file", [](const fs::path& dir) { std::ofstream(dir / "file") << "text"; }},
      {"nested folders",
       [](const fs::path& dir) {
         fs::create_directories(dir / "a" / "b");
         std::ofstream(dir / "a" / "b" / "file") << "text";
       }},
      {"a read-only folder",
       [](const fs::path& dir) {
         fs::create_directories(dir / "locked");
         std::ofstream(dir / "locked" / "file") << "text";
         // With no write permission left for its owner, this case passes only if the whole
         // directory still disappears when a subfolder inside it does not allow its entries to be
         // deleted as it is.
         fs::permissions(dir / "locked", fs::perms::owner_read | fs::perms::owner_exec);
       }},
  };
  for (const auto& c : cases) {
    // The path is kept outside the inner scope so it can still be checked after the TempDir
    // destructor has run.
    fs::path made;
    {
      const TempDir dir("halvane-support-test-");
      made = dir.path();
      ASSERT_TRUE(fs::is_directory(made)) << c.what;
      EXPECT_TRUE(fs::is_empty(made)) << c.what;
      // Appending an empty element gives both paths a trailing separator, so they compare equal
      // whether or not temp_directory_path ends in one.
      EXPECT_EQ((made.parent_path() / "").lexically_normal(),
                (fs::temp_directory_path() / "").lexically_normal())
          << c.what;
      // rfind starting at position 0 only looks for the prefix at the very start, so a result of 0
      // means the name begins with it.
      EXPECT_EQ(made.filename().string().rfind("halvane-support-test-", 0), 0u) << c.what;
      c.fill(made);
    }
    EXPECT_FALSE(fs::exists(made)) << c.what;
  }
}

TEST(TempDir, TwoAreNeverTheSame) {
  const TempDir first;
  const TempDir second;
  EXPECT_NE(first.path(), second.path());
}

}  // namespace
}  // namespace halvane::test_support
