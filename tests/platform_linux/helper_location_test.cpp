// Where the helper may lie: files and folders made for each case under a fresh root-owned folder.
#include "platform/linux/helper_location.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace halvane::helper {
namespace {

namespace fs = std::filesystem;
// The account id given as owner wherever a case needs an account other than root.
constexpr uid_t kNobody = 65534;

// A folder and the helper file inside it, each with its mode and owner, and whether
// WhyLocationIsUnsafe must give an empty reason.
struct LocationCase {
  const char* what;
  mode_t folderMode;
  uid_t folderOwner;
  mode_t fileMode;
  uid_t fileOwner;
  bool safe;
};

class HelperLocationTest : public testing::Test {
 protected:
  void SetUp() override {
    if (::geteuid() != 0)
      GTEST_SKIP() << "needs root to give files to root and to other accounts";
    // mkdtemp replaces the XXXXXX in this buffer in place, so name holds the folder made.
    char name[] = "/tmp/halvane-location.XXXXXX";
    ASSERT_TRUE(::mkdtemp(name));
    // canonical resolves any link in the temporary path, because a symbolic link on the way makes
    // a location unsafe.
    top_ = fs::canonical(name);
    // mkdtemp makes the folder 0700, and here root owns it. 0755 lets the folder above every case
    // pass the check.
    ASSERT_EQ(::chmod(top_.c_str(), 0755), 0);
  }
  void TearDown() override {
    // top_ is still empty when SetUp skipped before making the folder.
    if (!top_.empty())
      fs::remove_all(top_);
  }
  fs::path top_;
};

TEST_F(HelperLocationTest, OnlyRootMayChangeTheFileOrAFolderAboveIt) {
  const LocationCase cases[] = {
      {"root's folder and file", 0755, 0, 0755, 0, true},
      {"a file a group may write", 0755, 0, 0775, 0, false},
      {"a file others may write", 0755, 0, 0757, 0, false},
      {"another account's file", 0755, 0, 0755, kNobody, false},
      {"a folder a group may write", 0775, 0, 0755, 0, false},
      {"another account's folder", 0755, kNobody, 0755, 0, false},
      {"root's sticky folder open to all", 01777, 0, 0755, 0, true},
      {"another account's sticky folder", 01777, kNobody, 0755, 0, false},
  };
  int index = 0;
  for (const LocationCase& c : cases) {
    // Each case gets a fresh numbered folder, so no earlier case's modes carry over.
    const fs::path folder = top_ / std::to_string(index++);
    ASSERT_TRUE(fs::create_directory(folder));
    const fs::path program = folder / "halvane-helper";
    std::ofstream(program) << "x";
    ASSERT_EQ(::chmod(program.c_str(), c.fileMode), 0);
    // The group is root in every case, so only the modes and owners from the table vary.
    ASSERT_EQ(::chown(program.c_str(), c.fileOwner, 0), 0);
    ASSERT_EQ(::chmod(folder.c_str(), c.folderMode), 0);
    ASSERT_EQ(::chown(folder.c_str(), c.folderOwner, 0), 0);
    // An empty reason means the location is safe. Otherwise the reason is printed beside the case
    // name.
    EXPECT_EQ(WhyLocationIsUnsafe(program).empty(), c.safe)
        << c.what << ": " << WhyLocationIsUnsafe(program);
  }
}

TEST_F(HelperLocationTest, ASymbolicLinkOnTheWayOrARelativePathIsRefused) {
  const fs::path real = top_ / "real";
  fs::create_directory(real);
  std::ofstream(real / "halvane-helper") << "x";
  fs::create_directory_symlink(real, top_ / "link");
  // The same file must pass when reached directly and fail when reached through the link. A
  // relative path and a file that does not exist must fail as well.
  EXPECT_TRUE(WhyLocationIsUnsafe(real / "halvane-helper").empty());
  EXPECT_FALSE(WhyLocationIsUnsafe(top_ / "link" / "halvane-helper").empty());
  EXPECT_FALSE(WhyLocationIsUnsafe("bin/halvane-helper").empty());
  EXPECT_FALSE(WhyLocationIsUnsafe(top_ / "missing").empty());
}

}  // namespace
}  // namespace halvane::helper
