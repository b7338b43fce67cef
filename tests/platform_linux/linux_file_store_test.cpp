// The settings file in a folder where someone else may have planted names: links (to a file of
// the user's, or to where one would be created), hard links, pipes. Writing and reading the
// settings never reach what such a name points to.
#include "platform/linux/linux_file_store.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>

#include "app/ini_file.h"
#include "app/settings_file.h"
#include "platform_linux/socket_test_support.h"

namespace halvane {
namespace {

namespace fs = std::filesystem;

// The umask every test runs under. A file made anew is expected at 0666 & ~022 = 0644, which the
// "New" mode case and the replaced-link test both check.
constexpr mode_t kTestUmask = 022;
// The contents put in the user's file before a name is planted. Comparing against them afterwards
// shows that nothing was written through the planted name.
constexpr const char* kVictimBytes = "the user's own file\n";

// Gives the bytes only when the name itself is a regular file. symlink_status does not follow
// links, so a link, a pipe or a missing name gives nullopt, never the target's contents. A pipe is
// never opened here, so no read waits for a writer.
std::optional<std::string> FileBytes(const fs::path& path) {
  std::error_code error;
  if (!fs::is_regular_file(fs::symlink_status(path, error)))
    return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The mode is set after writing, so it does not depend on the umask in force. ASSERT_EQ inside a
// void helper ends only this helper, not the test that called it.
void PutFile(const fs::path& path, const std::string& bytes, mode_t mode) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
  ASSERT_EQ(::chmod(path.c_str(), mode), 0);
}

// Gives the permission bits of the name itself, via lstat: a link reports its own mode, not its
// target's. A missing name gives 0, which no expected mode here equals.
mode_t ModeOf(const fs::path& path) {
  struct stat status {};
  return ::lstat(path.c_str(), &status) == 0 ? (status.st_mode & 07777) : 0;
}

// A folder with the settings file's place, and a file of the user's elsewhere that a planted
// name may point to.
class LinuxFileStoreTest : public ::testing::Test {
 protected:
  // The umask is changed in the initializer, before the folders are made or any test writes. The
  // old value is kept, and the destructor puts it back for the rest of the process.
  LinuxFileStoreTest() : oldUmask_(::umask(kTestUmask)) {
    fs::create_directories(Folder());
    fs::create_directories(Elsewhere());
  }
  ~LinuxFileStoreTest() override { ::umask(oldUmask_); }

  // The settings file and its temporary name sit in one folder, and the user's file sits in a
  // sibling folder. A planted name therefore points out of the folder being written.
  fs::path Folder() const { return dir_.path() / "bin"; }
  fs::path Elsewhere() const { return dir_.path() / "home"; }
  fs::path Settings() const { return Folder() / "Netrova.ini"; }
  fs::path Temporary() const { return Folder() / "Netrova.ini.tmp"; }
  fs::path Victim() const { return Elsewhere() / "victim"; }
  // Makes a fresh IniFile over the same store on each call, so each read or write works from the
  // file as it is on disk.
  IniFile Ini() { return IniFile(Settings().string(), store_); }

  // Removed with the fixture, together with every name a test planted in it.
  test_support::TempDir dir_;
  LinuxFileStore store_;
  mode_t oldUmask_;
};

// What someone plants at the temporary file's name before the write.
struct PlantedCase {
  // Becomes the suffix of each instance's test name, through the instantiation's name generator.
  const char* name;
  bool victimExists;  // the user's file is there before
  // Called with the temporary file's path and the user's file's path, and makes whatever this case
  // plants at the temporary name.
  std::function<void(const fs::path& at, const fs::path& victim)> plant;
};

class PlantedTemporaryTest : public LinuxFileStoreTest,
                             public ::testing::WithParamInterface<PlantedCase> {};

// The steps run in order: the user's file (when the case has one), then settings of mode 0640,
// then the planted name, then one write that must succeed. Afterwards the settings hold the old
// key plus the new one and keep 0640. The temporary name is gone, and the user's file is unchanged
// or still absent.
TEST_P(PlantedTemporaryTest, NeitherReachesTheUsersFileNorStopsTheWrite) {
  const PlantedCase& c = GetParam();
  if (c.victimExists)
    PutFile(Victim(), kVictimBytes, 0600);
  PutFile(Settings(), "[Set]\nShowLocal=0\n", 0640);
  c.plant(Temporary(), Victim());

  // ASSERT rather than EXPECT: without a successful write, the checks below would describe a file
  // that was never replaced.
  ASSERT_TRUE(Ini().WriteString("Set", "ShowInfo", "1"));

  // ShowLocal=0 is kept from the real settings file and ShowInfo=1 is added to the same section.
  // In the LeftByAnInterruptedWrite case, the partial "[Set]\nSh" left at the temporary name does
  // not show up here.
  EXPECT_EQ(FileBytes(Settings()), "[Set]\nShowLocal=0\nShowInfo=1\n");
  EXPECT_EQ(ModeOf(Settings()), 0640u);
  // symlink_status is used so that a dangling link left at the temporary name still counts as
  // present.
  EXPECT_FALSE(fs::exists(fs::symlink_status(Temporary())));
  if (c.victimExists) {
    EXPECT_EQ(FileBytes(Victim()), kVictimBytes);
    EXPECT_EQ(ModeOf(Victim()), 0600u);
  } else {
    // In the LinkToWhereAFileWouldBe case, writing through the dangling link would have created
    // the user's file; its absence shows that did not happen.
    EXPECT_FALSE(fs::exists(fs::symlink_status(Victim())));
  }
}

// Five plantings: a link to an existing file, a dangling link, a hard link to an existing file, a
// named pipe (opening it for writing with no reader would wait), and a partial leftover file of
// mode 0666.
INSTANTIATE_TEST_SUITE_P(
    Names, PlantedTemporaryTest,
    ::testing::Values(
        PlantedCase{
            "LinkToAFile", true,
            [](const fs::path& at, const fs::path& victim) { fs::create_symlink(victim, at); }},
        PlantedCase{
            "LinkToWhereAFileWouldBe", false,
            [](const fs::path& at, const fs::path& victim) { fs::create_symlink(victim, at); }},
        PlantedCase{
            "HardLinkToAFile", true,
            [](const fs::path& at, const fs::path& victim) { fs::create_hard_link(victim, at); }},
        PlantedCase{
            "Pipe", false,
            [](const fs::path& at, const fs::path&) { ASSERT_EQ(::mkfifo(at.c_str(), 0666), 0); }},
        PlantedCase{"LeftByAnInterruptedWrite", false,
                    [](const fs::path& at, const fs::path&) { PutFile(at, "[Set]\nSh", 0666); }}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

// Here the settings name is itself a link to a file of the user's that holds ShowInfo. Reading
// must not see that key. Writing must replace the link with a new regular file.
TEST_F(LinuxFileStoreTest, SettingsNameLinkedToAFileIsNeitherReadNorWrittenThrough) {
  PutFile(Victim(), "[Set]\nShowInfo=1\nsecret=42\n", 0600);
  fs::create_symlink(Victim(), Settings());

  EXPECT_EQ(Ini().ReadString("Set", "ShowInfo"), std::nullopt);
  ASSERT_TRUE(Ini().WriteString("Set", "AlwaysTop", "0"));

  // The link is replaced by a file of the settings alone; nothing of the user's file is copied.
  EXPECT_EQ(FileBytes(Settings()), "[Set]\nAlwaysTop=0\n");
  // 0644 comes from the umask, not from the target's 0600: the rights of what the link pointed to
  // are not carried over.
  EXPECT_EQ(ModeOf(Settings()), 0644u);
  EXPECT_EQ(FileBytes(Victim()), "[Set]\nShowInfo=1\nsecret=42\n");
  EXPECT_EQ(ModeOf(Victim()), 0600u);
}

struct ModeCase {
  const char* name;
  std::optional<mode_t> before;  // the settings file's mode; none: no file
  // The mode expected after one write.
  mode_t after;
};

class SettingsModeTest : public LinuxFileStoreTest,
                         public ::testing::WithParamInterface<ModeCase> {};

// With umask 022, a missing file is made at 0666 & ~022 = 0644. An existing file keeps its mode,
// and even at 0444 the write must still succeed and leave 0444.
TEST_P(SettingsModeTest, NewFileTakesTheUmaskAndAReplacedOneKeepsItsRights) {
  if (GetParam().before)
    PutFile(Settings(), "[Set]\n", *GetParam().before);
  ASSERT_TRUE(Ini().WriteString("Set", "ShowLocal", "1"));
  EXPECT_EQ(ModeOf(Settings()), GetParam().after);
}

INSTANTIATE_TEST_SUITE_P(Files, SettingsModeTest,
                         ::testing::Values(ModeCase{"New", std::nullopt, 0644},
                                           ModeCase{"OwnerOnly", 0600, 0600},
                                           ModeCase{"GroupWritable", 0660, 0660},
                                           ModeCase{"ReadOnly", 0444, 0444}),
                         [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

// A non-empty folder at the temporary name cannot be cleared by removing a plain name. The write
// must fail, and both the settings file and the folder stay as they were.
TEST_F(LinuxFileStoreTest, TemporaryNameTakenByAFolderRefusesTheWrite) {
  PutFile(Settings(), "[Set]\nShowLocal=0\n", 0644);
  fs::create_directories(Temporary() / "occupied");

  EXPECT_FALSE(Ini().WriteString("Set", "ShowLocal", "1"));
  EXPECT_EQ(FileBytes(Settings()), "[Set]\nShowLocal=0\n");
  EXPECT_TRUE(fs::is_directory(Temporary() / "occupied"));
}

// The probe of the old writability test, planted: a link to where the user's file would be.
TEST_F(LinuxFileStoreTest, WritabilityIsFoundWithoutCreatingAnyName) {
  // Plants a link at a name a writability probe could create, pointing to where the user's file
  // would be. If CanCreateIn created anything at that name, the user's file would appear.
  fs::create_symlink(Victim(), Folder() / ".Netrova.ini.probe");
  // The trailing "/" gives the folder in the form ChooseSettingsFile receives it.
  const std::string exeDir = Folder().string() + "/";

  EXPECT_TRUE(store_.CanCreateIn(exeDir));
  // The folder is writable, so the settings file inside it is chosen over the one in Elsewhere.
  EXPECT_EQ(ChooseSettingsFile(exeDir, Elsewhere().string(), store_), Settings().string());

  EXPECT_FALSE(fs::exists(fs::symlink_status(Victim())));
  // The folder holds exactly one entry, the planted link: neither check added a name.
  EXPECT_EQ(std::distance(fs::directory_iterator(Folder()), fs::directory_iterator()), 1);
}

// CanCreateIn answers false for a regular file, for a missing path and for the empty string.
TEST_F(LinuxFileStoreTest, OnlyAFolderTakesFiles) {
  PutFile(Folder() / "file", "", 0644);
  EXPECT_FALSE(store_.CanCreateIn((Folder() / "file").string()));
  EXPECT_FALSE(store_.CanCreateIn((Folder() / "missing").string()));
  EXPECT_FALSE(store_.CanCreateIn(""));
}

TEST_F(LinuxFileStoreTest, ReadOnlyFolderTakesNoFile) {
  // An account that can still write after chmod 0555 (root) would make both expectations
  // meaningless, so access(W_OK) decides whether to skip.
  ASSERT_EQ(::chmod(Folder().c_str(), 0555), 0);
  if (::access(Folder().c_str(), W_OK) == 0)
    GTEST_SKIP() << "this account writes into read-only folders (root)";
  EXPECT_FALSE(store_.CanCreateIn(Folder().string()));
  EXPECT_FALSE(Ini().WriteString("Set", "ShowLocal", "1"));
  ::chmod(Folder().c_str(), 0755);
}

TEST_F(LinuxFileStoreTest, APipeIsNoSettingsFile) {
  // A FIFO with no writer: opening it for reading would wait, yet Read must return nullopt.
  ASSERT_EQ(::mkfifo(Settings().c_str(), 0600), 0);
  EXPECT_EQ(store_.Read(Settings().string()), std::nullopt);
}

}  // namespace
}  // namespace halvane
