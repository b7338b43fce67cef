/*
 * Tests IconList, which turns a file path into an image-store index. It asks an ISystemIcons
 * source for the file's system icon index and copies that icon into the store only once.
 * FakeSystemIcons maps paths to indexes and logs every query. FakeImageStore counts attempts, can
 * fail or throw on request, and numbers each copy after the images it was loaded with. The tests
 * pin the numbering and the reuse per system index. They also check that nothing is kept after a
 * failed copy, and that the width fixes the small-or-large system list on first use.
 */
#include "view/icon_list.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace halvane {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// File names mapped to system indexes; unknown names have no icon.
class FakeSystemIcons : public ISystemIcons {
 public:
  // Paths missing from this map get -1, which the fake reports as no icon.
  std::map<std::string, int> indexes;
  // Every path asked, in order, so tests can see that the list queries the source on each lookup,
  // even for an icon it has already copied.
  std::vector<std::string> asked;
  // When set, every query throws, to check that the list turns a source error into -1.
  bool throws = false;

  int SystemIconIndex(const std::string& path) override {
    asked.push_back(path);
    if (throws)
      throw std::runtime_error("no shell");
    const auto found = indexes.find(path);
    return found == indexes.end() ? -1 : found->second;
  }
};

// One copy made by the store: which system icon, and whether it came from the small system list.
struct CopiedIcon {
  int systemIndex;
  bool smallSystemList;
  bool operator==(const CopiedIcon&) const = default;
};

// Holds `loaded` images from a stored layout, then the copies in order.
class FakeImageStore : public IImageStore {
 public:
  // Images already in the store before any copy, as from a stored layout; copies are numbered
  // after them.
  int loaded = 0;
  std::vector<CopiedIcon> copies;
  int attempts = 0;
  int failuresLeft = 0;  // the next attempts that find no icon
  // Checked before failuresLeft, so a throw does not use up a planned failure.
  std::set<int> throwingIndexes;

  // Loaded images plus copies. For example, loaded 3 and one copy gives 4, and that copy's index
  // is 3.
  int ImageCount() const override { return loaded + static_cast<int>(copies.size()); }
  int AddSystemIcon(int systemIndex, bool smallSystemList) override {
    ++attempts;
    if (throwingIndexes.count(systemIndex))
      throw std::runtime_error("fetch failed");
    // A planned failure records no copy, so the next successful copy still takes the next free
    // index.
    if (failuresLeft > 0) {
      --failuresLeft;
      return -1;
    }
    copies.push_back({systemIndex, smallSystemList});
    // The new copy's index: with nothing loaded, the first copy is 0.
    return ImageCount() - 1;
  }
};

class IconListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // ssh and curl share system icon 3, so they must end up sharing one copy; /no/such/type is
    // left out to reach the -1 path.
    icons_.indexes = {
        {"/usr/bin/ssh", 3}, {"/usr/bin/curl", 3}, {"/opt/app/run.sh", 8}, {"/usr/lib/helper", 12}};
  }

  FakeSystemIcons icons_;
  FakeImageStore store_;
  // Declared after the two fakes because members are built in declaration order and the list is
  // constructed from them.
  IconList list_{icons_, store_};
};

TEST_F(IconListTest, CreatedEmpty) {
  EXPECT_EQ(list_.LoadedCount(), 0);
  EXPECT_FALSE(list_.HasSystemList());
  EXPECT_EQ(list_.SystemIndexes(), nullptr);
  // Before any SetWidth or SetHeight the size is 16 by 16, which selects the small system list.
  EXPECT_EQ(list_.Width(), 16);
  EXPECT_EQ(list_.Height(), 16);
}

TEST_F(IconListTest, PathsSharingAnIconShareOneCopy) {
  EXPECT_EQ(list_.IconIndexForFile("/usr/bin/ssh"), 0);
  EXPECT_EQ(list_.IconIndexForFile("/usr/bin/curl"), 0);
  EXPECT_THAT(store_.copies, ElementsAre(CopiedIcon{3, true}));
  // SystemIndexes gives the system index behind each copy, position by position: one entry here,
  // although two paths were asked.
  EXPECT_THAT(*list_.SystemIndexes(), ElementsAre(3));
}

TEST_F(IconListTest, AskingAgainCopiesNothing) {
  EXPECT_EQ(list_.IconIndexForFile("/opt/app/run.sh"), 0);
  EXPECT_EQ(list_.IconIndexForFile("/opt/app/run.sh"), 0);
  // The store is asked only once; the second lookup reuses the copy of system icon 8, while the
  // source is still asked for the path each time.
  EXPECT_EQ(store_.attempts, 1);
  EXPECT_THAT(icons_.asked, ElementsAre("/opt/app/run.sh", "/opt/app/run.sh"));
}

TEST_F(IconListTest, ListMadeInCodeNumbersCopiesFromZero) {
  EXPECT_EQ(list_.IconIndexForFile("/usr/bin/ssh"), 0);
  EXPECT_EQ(list_.IconIndexForFile("/opt/app/run.sh"), 1);
  EXPECT_EQ(list_.IconIndexForFile("/usr/lib/helper"), 2);
  EXPECT_EQ(list_.IconIndexForFile("/usr/bin/curl"), 0);
  EXPECT_EQ(list_.IconIndexForFile("/opt/app/run.sh"), 1);
  EXPECT_THAT(*list_.SystemIndexes(), ElementsAre(3, 8, 12));
}

TEST_F(IconListTest, ListLoadedWithThreeImagesNumbersCopiesFromThree) {
  store_.loaded = 3;
  // After Loaded the list has taken the store's count, so copies start at 3 rather than 0.
  list_.Loaded();
  EXPECT_EQ(list_.LoadedCount(), 3);
  EXPECT_EQ(list_.IconIndexForFile("/usr/bin/ssh"), 3);
  EXPECT_EQ(list_.IconIndexForFile("/opt/app/run.sh"), 4);
  EXPECT_EQ(list_.IconIndexForFile("/usr/bin/curl"), 3);
}

TEST_F(IconListTest, UnknownFileGivesMinusOneAndCreatesNothing) {
  // An unknown path gives -1 before any store work, so no system list is attached and no copy is
  // attempted.
  EXPECT_EQ(list_.IconIndexForFile("/no/such/type"), -1);
  EXPECT_FALSE(list_.HasSystemList());
  EXPECT_EQ(list_.SystemIndexes(), nullptr);
  EXPECT_EQ(store_.attempts, 0);
}

TEST_F(IconListTest, NegativeSystemIndexGivesMinusOneAndCreatesNothing) {
  EXPECT_EQ(list_.IndexOfSystemIcon(-1), -1);
  EXPECT_EQ(list_.IndexOfSystemIcon(-7), -1);
  EXPECT_FALSE(list_.HasSystemList());
  EXPECT_EQ(store_.attempts, 0);
}

TEST_F(IconListTest, SystemIndexZeroIsAnIcon) {
  // 0 is a real system index; only negative values mean none.
  EXPECT_EQ(list_.IndexOfSystemIcon(0), 0);
  EXPECT_TRUE(list_.HasSystemList());
  EXPECT_THAT(*list_.SystemIndexes(), ElementsAre(0));
}

TEST_F(IconListTest, EmptyPathIsLookedUpLikeAnyName) {
  icons_.indexes[""] = 5;
  // The empty path goes to the source like any other name, with no special handling.
  EXPECT_EQ(list_.IconIndexForFile(""), 0);
  EXPECT_THAT(icons_.asked, ElementsAre(""));
  EXPECT_THAT(store_.copies, ElementsAre(CopiedIcon{5, true}));
}

TEST_F(IconListTest, EmptyPathWithoutIconGivesMinusOne) {
  EXPECT_EQ(list_.IconIndexForFile(""), -1);
  EXPECT_THAT(icons_.asked, ElementsAre(""));
  EXPECT_FALSE(list_.HasSystemList());
}

TEST_F(IconListTest, FailedCopyIsNotRememberedAndTriedAgain) {
  store_.failuresLeft = 1;
  // The first attempt fails, yet the system list is already attached. The failure is not
  // remembered, so the next lookup tries again and succeeds, and the third lookup reuses that
  // copy: two attempts in all.
  EXPECT_EQ(list_.IconIndexForFile("/opt/app/run.sh"), -1);
  EXPECT_TRUE(list_.HasSystemList());
  EXPECT_THAT(*list_.SystemIndexes(), IsEmpty());
  EXPECT_EQ(list_.IconIndexForFile("/opt/app/run.sh"), 0);
  EXPECT_EQ(list_.IconIndexForFile("/opt/app/run.sh"), 0);
  EXPECT_THAT(*list_.SystemIndexes(), ElementsAre(8));  // exactly one entry
  EXPECT_EQ(store_.attempts, 2);
}

TEST_F(IconListTest, FailedCopyDoesNotShiftLaterIndexes) {
  store_.failuresLeft = 1;
  // After the failed copy of icon 3, icon 8 takes index 0 and the retried icon 3 takes index 1:
  // indexes follow successful copies only.
  EXPECT_EQ(list_.IconIndexForFile("/usr/bin/ssh"), -1);
  EXPECT_EQ(list_.IconIndexForFile("/opt/app/run.sh"), 0);
  EXPECT_EQ(list_.IconIndexForFile("/usr/bin/ssh"), 1);
  EXPECT_THAT(*list_.SystemIndexes(), ElementsAre(8, 3));
}

TEST_F(IconListTest, StoreErrorGivesMinusOneAndIsNotRemembered) {
  store_.throwingIndexes = {12};
  // A throwing store gives -1 and leaves no entry, so once the store works the same path is copied
  // at index 0.
  EXPECT_EQ(list_.IconIndexForFile("/usr/lib/helper"), -1);
  EXPECT_THAT(*list_.SystemIndexes(), IsEmpty());
  store_.throwingIndexes.clear();
  EXPECT_EQ(list_.IconIndexForFile("/usr/lib/helper"), 0);
}

TEST_F(IconListTest, IconSourceErrorGivesMinusOne) {
  icons_.throws = true;
  // A source that throws gives -1 and attaches no system list, just as an unknown file does.
  EXPECT_EQ(list_.IconIndexForFile("/usr/bin/ssh"), -1);
  EXPECT_FALSE(list_.HasSystemList());
}

TEST_F(IconListTest, EnsureSystemListCreatesOnce) {
  list_.EnsureSystemList();
  EXPECT_TRUE(list_.HasSystemList());
  ASSERT_NE(list_.SystemIndexes(), nullptr);
  list_.IconIndexForFile("/usr/bin/ssh");
  // A second EnsureSystemList keeps the existing entries instead of starting a fresh list.
  list_.EnsureSystemList();
  EXPECT_THAT(*list_.SystemIndexes(), ElementsAre(3));
}

struct SizeCase {
  int height;  // set first, as the main window sizes its large list
  int width;
  bool small;
};

class IconListSize : public ::testing::TestWithParam<SizeCase> {};

// Only the width decides. A height of 32 or 48 with width 16 still uses the small list, while
// width 16 with height 16 and width 32 with height 16 split as 16 does. The copy records the same
// choice.
TEST_P(IconListSize, OnlyAWidthOf16SharesTheSmallSystemList) {
  const SizeCase& c = GetParam();
  FakeSystemIcons icons;
  icons.indexes = {{"/usr/bin/ssh", 3}};
  FakeImageStore store;
  IconList list(icons, store);
  list.SetHeight(c.height);
  list.SetWidth(c.width);
  EXPECT_EQ(list.IconIndexForFile("/usr/bin/ssh"), 0);
  EXPECT_EQ(list.UsesSmallSystemList(), c.small);
  EXPECT_THAT(store.copies, ElementsAre(CopiedIcon{3, c.small}));
}

INSTANTIATE_TEST_SUITE_P(Sizes, IconListSize,
                         ::testing::Values(SizeCase{16, 16, true}, SizeCase{32, 16, true},
                                           SizeCase{48, 16, true}, SizeCase{32, 32, false},
                                           SizeCase{16, 32, false}, SizeCase{24, 24, false},
                                           SizeCase{16, 24, false}, SizeCase{48, 48, false}));

TEST(IconListSizeChoice, MadeOnFirstUseAndKept) {
  FakeSystemIcons icons;
  icons.indexes = {{"a", 1}, {"b", 2}};
  FakeImageStore store;
  IconList list(icons, store);
  list.IconIndexForFile("a");
  // The choice was fixed when the first lookup attached the system list, so icon 2 is still copied
  // from the small list.
  list.SetWidth(32);  // the system list is already attached
  list.IconIndexForFile("b");
  EXPECT_THAT(store.copies, ElementsAre(CopiedIcon{1, true}, CopiedIcon{2, true}));
}

}  // namespace
}  // namespace halvane
