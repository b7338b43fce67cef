/*
 * Checks how icons are found for file names and copied into image lists. ShellSystemIcons maps a
 * file name to an index in the system image list. SystemImageListStore copies the picture at such
 * an index into a list of its own and returns its place there, and IconList joins the two so a
 * file gets a store index. The fixture enters a single-threaded COM apartment before each test,
 * and tests that need two different icons skip when the shell has none to offer.
 */
#include "ui/win32/shell_icons.h"

#include <gtest/gtest.h>
#include <objbase.h>

#include <optional>
#include <utility>

#include "view/icon_list.h"

namespace halvane {
namespace {

// The shell wants the thread in a single-threaded apartment.
class ShellIconsTest : public ::testing::Test {
 protected:
  // Success, which includes S_FALSE when the thread already had the apartment, is kept so the
  // destructor calls CoUninitialize only after an initialization that succeeded.
  ShellIconsTest() { com_ = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)); }
  ~ShellIconsTest() override {
    if (com_)
      CoUninitialize();
  }
  bool com_ = false;
};

TEST_F(ShellIconsTest, FilesOfOneTypeShareOneSystemIconWithoutTheFilesExisting) {
  ShellSystemIcons icons;
  const int first = icons.SystemIconIndex("C:\\no\\such\\folder\\one.exe");
  EXPECT_GE(first, 0);
  // A different folder and an upper-case extension give the same index, so the lookup goes by file
  // type; neither file exists.
  EXPECT_EQ(icons.SystemIconIndex("D:\\elsewhere\\two.EXE"), first);
  EXPECT_NE(SystemImageList(true), nullptr);
  EXPECT_NE(SystemImageList(false), nullptr);
}

// Two file names to which the shell gives different icons; a fresh Wine prefix knows few types.
std::optional<std::pair<std::string, std::string>> TwoNamesWithDistinctIcons(ISystemIcons& icons) {
  const char* names[] = {"C:\\c\\notes.txt", "C:\\c\\setup.msi", "C:\\c\\page.html",
                         "C:\\c\\picture.bmp", "C:\\c\\library.dll"};
  const std::string program = "C:\\a\\one.exe";
  // The .exe icon is the baseline: the first candidate with a valid index that differs from it is
  // returned with the program name, or nothing if every candidate fails or matches.
  const int programIcon = icons.SystemIconIndex(program);
  for (const char* name : names) {
    const int icon = icons.SystemIconIndex(name);
    if (icon >= 0 && icon != programIcon)
      return std::make_pair(program, std::string(name));
  }
  return std::nullopt;
}

TEST_F(ShellIconsTest, TheImageListCopiesEachSystemIconOnceAtTheSystemListsSize) {
  ShellSystemIcons icons;
  const auto names = TwoNamesWithDistinctIcons(icons);
  if (!names)
    GTEST_SKIP() << "the shell gives every file type the same icon";
  SystemImageListStore small;
  SystemImageListStore large;
  IconList smallIcons(icons, small);
  IconList largeIcons(icons, large);
  largeIcons.SetHeight(32);
  largeIcons.SetWidth(32);

  // Traced: one.exe gets 0, two.exe shares its system icon and reuses 0, and the other name gets
  // 1, so the small store holds two images; the large list is asked only once and holds one.
  EXPECT_EQ(smallIcons.IconIndexForFile(names->first), 0);
  EXPECT_EQ(smallIcons.IconIndexForFile("C:\\b\\two.exe"), 0);
  EXPECT_EQ(smallIcons.IconIndexForFile(names->second), 1);
  EXPECT_EQ(small.ImageCount(), 2);
  EXPECT_EQ(largeIcons.IconIndexForFile(names->first), 0);
  EXPECT_EQ(large.ImageCount(), 1);

  int smallWidth = 0, smallHeight = 0, largeWidth = 0, largeHeight = 0;
  ASSERT_TRUE(ImageList_GetIconSize(small.Handle(), &smallWidth, &smallHeight));
  ASSERT_TRUE(ImageList_GetIconSize(large.Handle(), &largeWidth, &largeHeight));
  EXPECT_EQ(smallWidth, GetSystemMetrics(SM_CXSMICON));
  EXPECT_EQ(largeWidth, GetSystemMetrics(SM_CXICON));
}

// At 150 % and 200 % the rows' and the dialog's icons come at their scaled size, drawn from a
// larger shell picture rather than a small one stretched; the pixels show a real picture.
TEST_F(ShellIconsTest, AStoreAtAScaledSizeHoldsIconsOfThatSize) {
  ShellSystemIcons icons;
  const int index = icons.SystemIconIndex("C:\\a\\one.exe");
  if (index < 0)
    GTEST_SKIP() << "the shell gives no icon";
  // 24 and 32 are a 16-pixel icon at 150 % and 200 %; 64 is a 32-pixel icon at 200 %.
  for (const int pixels : {24, 32, 64}) {
    SCOPED_TRACE(pixels);
    SystemImageListStore store(pixels);
    ASSERT_EQ(store.AddSystemIcon(index, true), 0);
    int width = 0, height = 0;
    ASSERT_TRUE(ImageList_GetIconSize(store.Handle(), &width, &height));
    EXPECT_EQ(width, pixels);
    EXPECT_EQ(height, pixels);
    IMAGEINFO info{};
    ASSERT_TRUE(ImageList_GetImageInfo(store.Handle(), 0, &info));
    EXPECT_NE(info.hbmImage, nullptr);
  }
}

TEST_F(ShellIconsTest, ASystemIndexThatHoldsNoIconAddsNothing) {
  SystemImageListStore store;
  // At index 1048576 the store is expected to find no icon, return -1 and add no image.
  EXPECT_EQ(store.AddSystemIcon(1 << 20, true), -1);
  EXPECT_EQ(store.ImageCount(), 0);
}

}  // namespace
}  // namespace halvane
