// The row menu's close item: enabled with its key, disabled with the reason after its caption
// (a Win32 menu item has no tooltip).
#include "ui/win32/row_menu_popup.h"

#include <gtest/gtest.h>

#include "app/remote_texts.h"
#include "platform/windows/wide_text.h"
#include "view/row_menu_texts.h"

namespace halvane {
namespace {

struct CaptionCase {
  CloseBlock block;
  const char* after;  // what follows the caption and a tab
};

class CloseItemCaption : public ::testing::TestWithParam<CaptionCase> {};

TEST_P(CloseItemCaption, SaysWhyItIsDisabledOrWhichKeyCloses) {
  const CaptionCase& c = GetParam();
  RowMenuPopup menu;
  RowMenu state;
  state.closeBlock = c.block;
  state.closeConnectionItem = c.block == CloseBlock::None;
  menu.ApplyState(state);
  EXPECT_EQ(menu.Enabled(RowMenuPopup::kCloseConnectionItem), state.closeConnectionItem);
  EXPECT_EQ(menu.Caption(RowMenuPopup::kCloseConnectionItem),
            Utf8ToWide(std::string(kCloseConnectionCaption) + "\t" + c.after));
}

INSTANTIATE_TEST_SUITE_P(Blocks, CloseItemCaption,
                         ::testing::Values(CaptionCase{CloseBlock::None, kCloseConnectionKeyText},
                                           CaptionCase{CloseBlock::NotOpen, kCloseBlockedNotOpen},
                                           CaptionCase{CloseBlock::NoRights, kCloseBlockedNoRights},
                                           CaptionCase{CloseBlock::Ipv6, kCloseBlockedIpv6}));

// A Win32 menu item has no tooltip either: for a remote host's rows the items that act on this
// machine say why they are not offered after their captions, and lose it again for local rows.
TEST(RowMenuPopupTest, TheLocalItemsOfARemoteRowSayWhyTheyAreDisabled) {
  RowMenuPopup menu;
  RowMenu remote;  // as the view prepares it for a remote host's row
  remote.remoteRows = true;
  remote.endProcessItem = remote.locateItem = remote.propertiesItem = false;
  remote.closeBlock = CloseBlock::Remote;
  menu.ApplyState(remote);
  const std::wstring note = L"\t" + Utf8ToWide(kRemoteRowCommandNote);
  for (const auto& [item, caption] : {std::pair{RowMenuPopup::kEndProcessItem, "结束进程(&E)"},
                                      std::pair{RowMenuPopup::kLocateItem, "定位文件"},
                                      std::pair{RowMenuPopup::kPropertiesItem, "属性(&R)"}}) {
    EXPECT_FALSE(menu.Enabled(item)) << caption;
    EXPECT_EQ(menu.Caption(item), Utf8ToWide(caption) + note);
  }
  EXPECT_TRUE(menu.Enabled(RowMenuPopup::kDetailsItem));
  EXPECT_EQ(menu.Caption(RowMenuPopup::kCloseConnectionItem),
            Utf8ToWide(std::string(kCloseConnectionCaption) + "\t" + kCloseBlockedRemote));
  menu.ApplyState(RowMenu{});
  EXPECT_EQ(menu.Caption(RowMenuPopup::kLocateItem), L"定位文件");
}

TEST(RowMenuPopupTest, TheCloseItemFollowsEndProcessAndTheOtherItemsKeepTheirPlaces) {
  RowMenuPopup menu;
  const HMENU handle = menu.Handle();
  ASSERT_EQ(GetMenuItemCount(handle), 8);
  EXPECT_EQ(GetMenuItemID(handle, 2), static_cast<UINT>(RowMenuPopup::kEndProcessItem));
  EXPECT_EQ(GetMenuItemID(handle, 3), static_cast<UINT>(RowMenuPopup::kCloseConnectionItem));
  EXPECT_EQ(GetMenuItemID(handle, 5), static_cast<UINT>(RowMenuPopup::kCopyItem));
}

}  // namespace
}  // namespace halvane
