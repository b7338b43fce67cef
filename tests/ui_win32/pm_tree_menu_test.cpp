// The row menu's close item: enabled with its key, disabled with the reason after its caption
// (a Win32 menu item has no tooltip).
#include "ui/win32/pm_tree_menu.h"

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
  PmTreeMenu menu;
  RowMenuState state;
  state.closeBlock = c.block;
  state.NCloseConn = c.block == CloseBlock::None;
  menu.ApplyState(state);
  EXPECT_EQ(menu.Enabled(PmTreeMenu::NCloseConn), state.NCloseConn);
  EXPECT_EQ(menu.Caption(PmTreeMenu::NCloseConn),
            Utf8ToWide(std::string(kCloseConnectionCaption) + "\t" + c.after));
}

INSTANTIATE_TEST_SUITE_P(Blocks, CloseItemCaption,
                         ::testing::Values(CaptionCase{CloseBlock::None, kCloseConnectionKeyText},
                                           CaptionCase{CloseBlock::NotOpen, kCloseBlockedNotOpen},
                                           CaptionCase{CloseBlock::NoRights, kCloseBlockedNoRights},
                                           CaptionCase{CloseBlock::Ipv6, kCloseBlockedIpv6}));

// A Win32 menu item has no tooltip either: for a remote host's rows the items that act on this
// machine say why they are not offered after their captions, and lose it again for local rows.
TEST(PmTreeMenuTest, TheLocalItemsOfARemoteRowSayWhyTheyAreDisabled) {
  PmTreeMenu menu;
  RowMenuState remote;  // as the view prepares it for a remote host's row
  remote.remoteRows = true;
  remote.NEndProc = remote.NLocate = remote.NProperty = false;
  remote.closeBlock = CloseBlock::Remote;
  menu.ApplyState(remote);
  const std::wstring note = L"\t" + Utf8ToWide(kRemoteRowCommandNote);
  for (const auto& [item, caption] :
       {std::pair{PmTreeMenu::NEndProc, "结束进程(&E)"}, std::pair{PmTreeMenu::NLocate, "定位文件"},
        std::pair{PmTreeMenu::NProperty, "属性(&R)"}}) {
    EXPECT_FALSE(menu.Enabled(item)) << caption;
    EXPECT_EQ(menu.Caption(item), Utf8ToWide(caption) + note);
  }
  EXPECT_TRUE(menu.Enabled(PmTreeMenu::NProcInfo));
  EXPECT_EQ(menu.Caption(PmTreeMenu::NCloseConn),
            Utf8ToWide(std::string(kCloseConnectionCaption) + "\t" + kCloseBlockedRemote));
  menu.ApplyState(RowMenuState{});
  EXPECT_EQ(menu.Caption(PmTreeMenu::NLocate), L"定位文件");
}

TEST(PmTreeMenuTest, TheCloseItemFollowsEndProcessAndTheOtherItemsKeepTheirPlaces) {
  PmTreeMenu menu;
  const HMENU handle = menu.Handle();
  ASSERT_EQ(GetMenuItemCount(handle), 8);
  EXPECT_EQ(GetMenuItemID(handle, 2), static_cast<UINT>(PmTreeMenu::NEndProc));
  EXPECT_EQ(GetMenuItemID(handle, 3), static_cast<UINT>(PmTreeMenu::NCloseConn));
  EXPECT_EQ(GetMenuItemID(handle, 5), static_cast<UINT>(PmTreeMenu::NCopy));
}

}  // namespace
}  // namespace halvane
