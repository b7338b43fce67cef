/*
 * Tests IniFile against real files in a temporary folder, through the file store it is given. A
 * write goes to a temporary file and then replaces the target, so the tests check that the old
 * file survives when either step is refused, and that no temporary file is left behind. They also
 * check that a write creates missing folders and keeps the file's permissions and other lines.
 * Reads match section and key without regard to case, and a missing file reads as nothing.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "app/ini_file.h"
#include "fakes/system_file_store.h"
#include "main_window_fixture.h"
#include "support/temp_dir.h"

namespace halvane {
namespace {

class IniFileTest : public ::testing::Test {
 protected:
  // The folder is made with this prefix, and every path in a test lives under it.
  test_support::TempDir dir_{"halvane-ini-test-"};
  const fs::path root_ = dir_.path();
  fakes::SystemFileStore files_;
};

TEST_F(IniFileTest, MissingFileReadsNothingAndStaysMissing) {
  const IniFile file((root_ / "Netrova.ini").string(), files_);
  EXPECT_EQ(file.ReadString("Set", "ShowInfo"), std::nullopt);
  // A read alone must not create the file.
  EXPECT_FALSE(fs::exists(root_ / "Netrova.ini"));
}

TEST_F(IniFileTest, WriteReplacesTheFileAndLeavesNoTemporaryFile) {
  const fs::path path = root_ / "Netrova.ini";
  WriteFileBytes(path, "; mine\r\n[Set]\r\nShowInfo=0\r\n");
  // The owner-only permissions must survive a write, even though the write replaces the file with
  // a new one.
  fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
  // What the file system made of them (Windows keeps only a read-only flag).
  const fs::perms permissions = fs::status(path).permissions() & fs::perms::all;
  const IniFile file(path.string(), files_);

  ASSERT_TRUE(file.WriteString("Set", "ShowInfo", "1"));

  EXPECT_EQ(ReadFileBytes(path), "; mine\r\n[Set]\r\nShowInfo=1\r\n");
  // The lookup finds "Set"/"ShowInfo" even when spelled "set"/"SHOWINFO".
  EXPECT_EQ(file.ReadString("set", "SHOWINFO"), "1");
  EXPECT_FALSE(fs::exists(file.TemporaryPath()));
  EXPECT_EQ(fs::status(path).permissions() & fs::perms::all, permissions);
}

TEST_F(IniFileTest, WriteCreatesTheMissingFolder) {
  const fs::path path = root_ / "config" / "halvane" / "Netrova.ini";
  ASSERT_TRUE(IniFile(path.string(), files_).WriteString("Set", "AutoRefresh", "1"));
  EXPECT_EQ(ReadFileBytes(path), NewFileText("[Set]\nAutoRefresh=1\n"));
}

TEST_F(IniFileTest, RefusedTemporaryFileLeavesTheOldFile) {
  const fs::path path = root_ / "Netrova.ini";
  WriteFileBytes(path, "[Set]\nShowInfo=0\n");
  const IniFile file(path.string(), files_);
  // A folder where the temporary file would go: it cannot be created, even with root's access.
  fs::create_directories(fs::path(file.TemporaryPath()) / "occupied");

  EXPECT_FALSE(file.WriteString("Set", "ShowInfo", "1"));
  EXPECT_EQ(ReadFileBytes(path), "[Set]\nShowInfo=0\n");
}

TEST_F(IniFileTest, RefusedRenameRemovesTheTemporaryFile) {
  const fs::path path = root_ / "Netrova.ini";
  // Here the temporary file is written, but the rename onto the folder fails, so the write must
  // clean up the temporary file itself.
  fs::create_directories(path);  // a folder of that name cannot be replaced by a file
  const IniFile file(path.string(), files_);

  EXPECT_FALSE(file.WriteString("Set", "ShowInfo", "1"));
  EXPECT_EQ(file.ReadString("Set", "ShowInfo"), std::nullopt);
  EXPECT_FALSE(fs::exists(file.TemporaryPath()));
  EXPECT_TRUE(fs::is_directory(path));
}

TEST_F(IniFileTest, FolderInTheWayOfTheConfigFolderRefusesTheWrite) {
  // A file named config blocks creating the folder, so the write is refused.
  WriteFileBytes(root_ / "config", "a file, not a folder");
  const IniFile file((root_ / "config" / "halvane" / "Netrova.ini").string(), files_);
  EXPECT_FALSE(file.WriteString("Set", "ShowInfo", "1"));
}

}  // namespace
}  // namespace halvane
