/*
 * Checks CellImageIndex, which for the process column asks the system for the icon of the row's
 * program path and returns that icon's position in an icon list. For the other columns tried, and
 * for a missing row, it returns -1 before any icon is asked for. PathIcons answers system indexes
 * from a map and records every path asked. CountingStore hands out consecutive image positions,
 * and IconList joins the two.
 */
#include "view/cell_image.h"
#include "view/column_table.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace halvane {
namespace {

class PathIcons : public ISystemIcons {
 public:
  std::map<std::string, int> indexes;
  std::vector<std::string> asked;
  int SystemIconIndex(const std::string& path) override {
    asked.push_back(path);
    const auto found = indexes.find(path);
    return found == indexes.end() ? -1 : found->second;
  }
};

class CountingStore : public IImageStore {
 public:
  int count = 0;
  int ImageCount() const override { return count; }
  int AddSystemIcon(int, bool) override { return count++; }
};

class ProcessIconTest : public ::testing::Test {
 protected:
  ConnectionRow Rec(std::string path) {
    ConnectionRow rec;
    rec.Process.Edit().ProcessName = "prog";
    rec.Process.Edit().ProcessPath = std::move(path);
    return rec;
  }

  PathIcons icons_;
  CountingStore store_;
  IconList smallIcons_{icons_, store_};
};

TEST_F(ProcessIconTest, ProcessColumnAsksForTheProgramsIcon) {
  icons_.indexes = {{"/usr/bin/ssh", 4}, {"/usr/sbin/sshd", 9}};
  const ConnectionRow ssh = Rec("/usr/bin/ssh");
  const ConnectionRow sshd = Rec("/usr/sbin/sshd");
  // The system indexes 4 and 9 do not come back; the list returns store positions 0 and 1, in the
  // order the icons were added.
  EXPECT_EQ(CellImageIndex(smallIcons_, &ssh, Index(Column::Process)), 0);
  EXPECT_EQ(CellImageIndex(smallIcons_, &sshd, Index(Column::Process)), 1);
  // Asking for ssh again returns its first position, and the store still holds two images.
  EXPECT_EQ(CellImageIndex(smallIcons_, &ssh, Index(Column::Process)), 0);
  EXPECT_EQ(store_.count, 2);
}

TEST_F(ProcessIconTest, OtherColumnsHaveNoIconAndAskNothing) {
  icons_.indexes = {{"/usr/bin/ssh", 4}};
  const ConnectionRow ssh = Rec("/usr/bin/ssh");
  // Column 1, the process column, is left out, so each of these must return -1 and leave the asked
  // list empty.
  for (int column : {-1, 0, 2, 3, 8, 9, 10, 13, 14}) {
    EXPECT_EQ(CellImageIndex(smallIcons_, &ssh, column), -1) << "column " << column;
  }
  EXPECT_TRUE(icons_.asked.empty());
}

TEST_F(ProcessIconTest, NoRowHasNoIcon) {
  EXPECT_EQ(CellImageIndex(smallIcons_, nullptr, Index(Column::Process)), -1);
  EXPECT_TRUE(icons_.asked.empty());
}

TEST_F(ProcessIconTest, FileWithoutIconShowsNone) {
  const ConnectionRow unknown = Rec("");  // System and Idle: asked like any name, no icon here
  // The empty path is passed on once like any other; the system's -1 answer comes back as -1.
  EXPECT_EQ(CellImageIndex(smallIcons_, &unknown, Index(Column::Process)), -1);
  EXPECT_EQ(icons_.asked, std::vector<std::string>{""});
}

}  // namespace
}  // namespace halvane
