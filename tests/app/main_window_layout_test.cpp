/*
 * Checks the main window's fixed layout. It covers the caption and sizes, and how
 * MainWindowAreasFor splits the client area into a top panel, a list view and a bottom panel. It
 * also checks where the link buttons, the sentence pieces and the bottom-panel controls sit, and
 * the option boxes' captions and start states. Scaling is tested by passing Doubled as the pixel
 * function. The last test switches the interface language with UiLanguageScope and checks that the
 * bottom-panel controls never overlap.
 */
#include "app/main_window_layout.h"
#include "app/app_urls.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/ui_language_scope.h"

namespace halvane {
namespace {

// Scale function used in these tests: each layout pixel becomes two.
int Doubled(int pixels) {
  return pixels * 2;
}

TEST(MainWindowLayoutTest, HasItsCaptionAndSizes) {
  EXPECT_STREQ(kMainCaption, "Halvane V2.5(网络连接查看器)");
  EXPECT_EQ(kMainClientWidth, 746);
  EXPECT_EQ(kMainClientHeight, 433);
  EXPECT_EQ(kMainMinimumWidth, 672);
  EXPECT_EQ(kMainMinimumHeight, 200);
}

TEST(MainWindowLayoutTest, ThePanelsKeepTheirHeightsAndTheViewTakesTheRest) {
  // The top panel is 34 high and the bottom 28, so the view gets 433 - 34 - 28 = 371 and the
  // bottom panel starts at 34 + 371 = 405.
  const MainWindowAreas areas = MainWindowAreasFor(746, 433);
  EXPECT_EQ(areas.top, (LayoutRect{0, 0, 746, 34}));
  EXPECT_EQ(areas.view, (LayoutRect{0, 34, 746, 371}));
  EXPECT_EQ(areas.bottom, (LayoutRect{0, 405, 746, 28}));
}

TEST(MainWindowLayoutTest, AWindowLowerThanThePanelsLeavesTheViewEmpty) {
  // A height of 50 is less than 34 + 28, so the view's height is clamped to 0 and the bottom panel
  // starts right below the top one, at 34.
  const MainWindowAreas areas = MainWindowAreasFor(300, 50);
  EXPECT_EQ(areas.view, (LayoutRect{0, 34, 300, 0}));
  EXPECT_EQ(areas.bottom, (LayoutRect{0, 34, 300, 28}));
}

TEST(MainWindowLayoutTest, ScaledPanelsKeepTheirScaledHeights) {
  // Doubled makes the panels 68 and 56 high, so the view gets 866 - 68 - 56 = 742 and the bottom
  // panel starts at 810.
  const MainWindowAreas areas = MainWindowAreasFor(1492, 866, Doubled);
  EXPECT_EQ(areas.top, (LayoutRect{0, 0, 1492, 68}));
  EXPECT_EQ(areas.view, (LayoutRect{0, 68, 1492, 742}));
  EXPECT_EQ(areas.bottom, (LayoutRect{0, 810, 1492, 56}));
}

TEST(MainWindowLayoutTest, TheLinkButtonsLieAtThePanelsRightEnd) {
  EXPECT_STREQ(kLinkButtons[0]->caption, "帮助");
  EXPECT_STREQ(kLinkButtons[1]->caption, "更新");
  EXPECT_STREQ(kLinkButtons[2]->caption, "主页");
  // The buttons sit end to end against the right edge: 660 + 86 = 746, 574 + 86 = 660, 500 + 74 =
  // 574. At width 1000 and doubled, the third starts at 1000 - 172 = 828 and the first at 828 -
  // 172 - 148 = 508.
  const auto places = LinkButtonPlaces(746);
  EXPECT_EQ(places[0], (LayoutRect{500, 1, 74, 32}));
  EXPECT_EQ(places[1], (LayoutRect{574, 1, 86, 32}));
  EXPECT_EQ(places[2], (LayoutRect{660, 1, 86, 32}));
  const auto scaled = LinkButtonPlaces(1000, Doubled);
  EXPECT_EQ(scaled[2], (LayoutRect{828, 2, 172, 64}));
  EXPECT_EQ(scaled[0], (LayoutRect{508, 2, 148, 64}));
}

TEST(MainWindowLayoutTest, TheSentenceIsPackedWithoutGapsAndCentred) {
  // Pieces are packed from left 8: 8 + 36 = 44, 44 + 7 = 51, 51 + 200 = 251, 251 + 14 = 265. Tops
  // are centred in the 34-pixel panel, (34 - 13) / 2 = 10. Doubled, a piece 20 high gets left 16
  // and top (68 - 20) / 2 = 24.
  const auto places = SentencePlaces({{36, 13}, {7, 14}, {200, 13}, {14, 14}, {48, 13}});
  ASSERT_EQ(places.size(), 5u);
  EXPECT_EQ(places[0], (LayoutRect{8, 10, 36, 13}));
  EXPECT_EQ(places[1], (LayoutRect{44, 10, 7, 14}));
  EXPECT_EQ(places[2], (LayoutRect{51, 10, 200, 13}));
  EXPECT_EQ(places[3], (LayoutRect{251, 10, 14, 14}));
  EXPECT_EQ(places[4], (LayoutRect{265, 10, 48, 13}));
  const auto scaled = SentencePlaces({{10, 20}}, Doubled);
  EXPECT_EQ(scaled[0], (LayoutRect{16, 24, 10, 20}));
}

TEST(MainWindowLayoutTest, TheBottomPanelsControlsHaveTheirPlacesFromTheLeft) {
  // Places are in unscaled pixels, fixed from the bottom panel's left edge.
  EXPECT_EQ(OptionBoxInfoOf(OptionBox::ShowLocal)->place, (LayoutRect{8, 6, 145, 17}));
  EXPECT_EQ(OptionBoxInfoOf(OptionBox::AutoRefresh)->place, (LayoutRect{157, 6, 124, 17}));
  EXPECT_EQ(OptionBoxInfoOf(OptionBox::AlwaysTop)->place, (LayoutRect{282, 6, 182, 17}));
  EXPECT_EQ(OptionBoxInfoOf(OptionBox::ShowInfo)->place, (LayoutRect{755, 6, 166, 17}));
  EXPECT_EQ(kRefreshButton.place, (LayoutRect{553, 1, 80, 26}));
  EXPECT_EQ(kEndProButton.place, (LayoutRect{633, 1, 110, 26}));
  EXPECT_EQ(kEmailPlace, (LayoutRect{930, 6, 34, 17}));
  EXPECT_EQ(kMailLinkPlace, (LayoutRect{966, 6, 180, 17}));
  // Beyond the initial width: shown when the window is made wider.
  EXPECT_GE(OptionBoxInfoOf(OptionBox::ShowInfo)->place.left, kMainClientWidth);
}

TEST(MainWindowLayoutTest, TheOptionBoxesHaveTheirCaptionsAndStartStates) {
  struct Case {
    OptionBox box;
    const char* caption;
    bool checked;
  };
  // Every box that has a caption in the bottom panel, with the state it starts in.
  for (const Case& c : {Case{OptionBox::ShowLocal, "显示本地连接", true},
                        Case{OptionBox::AutoRefresh, "自动刷新", false},
                        Case{OptionBox::AlwaysTop, "始终保持在其他窗口前端", true},
                        Case{OptionBox::ShowInfo, "显示文件详细信息", false}}) {
    EXPECT_STREQ(OptionBoxInfoOf(c.box)->caption, c.caption);
    EXPECT_EQ(OptionBoxInfoOf(c.box)->checkedAtStart, c.checked) << c.caption;
  }
}

TEST(MainWindowLayoutTest, TheMailLinkShowsTheAddressWithoutItsScheme) {
  // MailUrl adds "mailto:" to the link text, or is empty when that text is empty.
  EXPECT_EQ(MailLinkText(), DefaultMailAddress());
  EXPECT_EQ(MailUrl(), MailLinkText().empty() ? "" : "mailto:" + MailLinkText());
}

TEST(MainWindowLayoutTest, AnOptionOfTheMenuHasNoBox) {
  // ShowIpv6 is an option of the menu, so it has no box info.
  EXPECT_EQ(OptionBoxInfoOf(OptionBox::ShowIpv6), nullptr);
}

}  // namespace
}  // namespace halvane

namespace halvane {
namespace {

// Intersection with positive area on both axes; rectangles that only touch edges do not count as
// overlapping.
bool Overlap(const LayoutRect& a, const LayoutRect& b) {
  return a.left < b.left + b.width && b.left < a.left + a.width && a.top < b.top + b.height &&
         b.top < a.top + a.height;
}

// The boxes' places follow the caption's language; in either, no control of the bottom panel
// lies on another, and the tab order stays from left to right.
TEST(MainWindowLayoutTest, TheBottomPanelsControlsLieApartInEachLanguage) {
  // Each language is in force only while its scope lives, so OptionBoxPlace gives that language's
  // places.
  for (const UiLanguage language : {UiLanguage::Chinese, UiLanguage::English}) {
    const UiLanguageScope scope(language);
    std::vector<LayoutRect> places;
    for (const OptionBoxInfo& box : kOptionBoxes)
      places.push_back(OptionBoxPlace(box));
    // Every box but the last must start to the right of the one before it.
    for (std::size_t i = 1; i + 1 < places.size(); ++i)
      EXPECT_LT(places[i - 1].left, places[i].left);
    // The buttons and the email label join the boxes, and every pair is checked. A failure names
    // the language and both indexes.
    places.push_back(kRefreshButton.place);
    places.push_back(kEndProButton.place);
    places.push_back(kEmailPlace);
    for (std::size_t i = 0; i < places.size(); ++i)
      for (std::size_t j = i + 1; j < places.size(); ++j)
        EXPECT_FALSE(Overlap(places[i], places[j]))
            << static_cast<int>(language) << ": " << i << " and " << j;
  }
}

}  // namespace
}  // namespace halvane
