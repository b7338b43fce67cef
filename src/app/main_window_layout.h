#pragma once
#include <array>
#include <string>
#include <vector>

#include "app/button_glyph.h"
#include "app/layout_rect.h"
#include "app/window_surface.h"

namespace halvane {

// FormNetrova's caption, sizes and controls: the top panel (topPanel) with the counter sentence and
// three link buttons, the connection view filling the middle, the bottom panel (bottomPanel) with
// the option boxes, the command buttons and the mail link.
inline constexpr const char* kMainCaption = "Halvane V2.5(网络连接查看器)";
// The caption of a window that shows a remote host's connections: the main caption and the host.
std::string MainCaptionFor(const std::string& remoteHost);
inline constexpr int kMainClientWidth = 746;
inline constexpr int kMainClientHeight = 433;
inline constexpr int kMainMinimumWidth = 672;
inline constexpr int kMainMinimumHeight = 200;
inline constexpr int kTopPanelHeight = 34;
inline constexpr int kBottomPanelHeight = 28;
// A remote host's window: the bar below the top panel that says the link was lost, with its
// reconnect button; shown only while there is something to say.
inline constexpr int kLinkBarHeight = 28;
inline constexpr int kReconnectButtonHeight = 24;

struct MainWindowAreas {
  LayoutRect top;
  LayoutRect view;
  LayoutRect bottom;
};
// The panels at the top and the bottom keep their heights; the view takes what is left.
MainWindowAreas MainWindowAreasFor(int clientWidth, int clientHeight,
                                   const PixelScale& scale = Unscaled);

// ---- topPanel

// Where the counter sentence starts from the panel's left edge.
inline constexpr int kSentenceLeft = 8;
struct TextSize {
  int width = 0;
  int height = 0;
};
// The sentence's labels, each as large as its text, packed from kSentenceLeft without gaps and
// each centred in the panel's height: a longer count moves the text after it.
std::vector<LayoutRect> SentencePlaces(const std::vector<TextSize>& texts,
                                       const PixelScale& scale = Unscaled);

// The link buttons of the top panel.
enum class LinkButton { Help, Update, HomePage };

struct LinkButtonInfo {
  const char* caption;
  ButtonGlyph glyph;
  int width;
};
inline constexpr LinkButtonInfo kHelpButton{"帮助", ButtonGlyph::QuestionMark, 74};
inline constexpr LinkButtonInfo kUpdateButton{"更新", ButtonGlyph::DownArrow, 86};
inline constexpr LinkButtonInfo kHomePageButton{"主页", ButtonGlyph::Globe, 86};
inline constexpr int kLinkButtonTop = 1;
inline constexpr int kLinkButtonHeight = 32;
// Left to right at the panel's right end, the last one touching it: help, update, home page.
inline constexpr std::array<const LinkButtonInfo*, 3> kLinkButtons{&kHelpButton, &kUpdateButton,
                                                                   &kHomePageButton};
// The places of kLinkButtons, in their order, in a panel `panelWidth` wide.
std::array<LayoutRect, 3> LinkButtonPlaces(int panelWidth, const PixelScale& scale = Unscaled);
// "选项": the button of the options menu, left of the link buttons, as high as they are.
inline constexpr const char* kOptionsButtonCaption = "选项";
inline constexpr const char* kShowIpv6Caption = "显示IPv6连接";
inline constexpr const char* kHighlightCaption = "高亮显示变化";
inline constexpr const char* kResolveNamesCaption = "解析主机名";
// The submenu of the automatic refresh's interval, an item a choice: "N 秒".
inline constexpr const char* kRefreshIntervalCaption = "自动刷新间隔";
inline constexpr const char* kSecondsSuffix = " 秒";
inline constexpr int kOptionsButtonWidth = 64;
LayoutRect OptionsButtonPlace(int panelWidth, const PixelScale& scale = Unscaled);

// The filter box, between the sentence and the options button: as wide as the panel leaves
// it, from kFilterBoxMinWidth up to kFilterBoxMaxWidth, kFilterBoxGap from the options button;
// where less is left, it keeps kFilterBoxMinWidth and covers the sentence's end.
inline constexpr int kFilterBoxMinWidth = 70;
inline constexpr int kFilterBoxMaxWidth = 240;
inline constexpr int kFilterBoxHeight = 22;
inline constexpr int kFilterBoxGap = 6;
inline constexpr const char* kFilterPlaceholder = "筛选 (Ctrl+F)";
// Its place in a panel `panelWidth` wide whose sentence ends at `sentenceRight`.
LayoutRect FilterBoxPlace(int panelWidth, int sentenceRight, const PixelScale& scale = Unscaled);

// The Qt window gives the filter box a bar of its own below the top panel, so that the counter
// sentence, the filter's count and the access note never share its room: the box at the left,
// kFilterBoxBarWidth wide, the count after it, the access note and its button at the right.
inline constexpr int kFilterBarHeight = 28;
inline constexpr int kFilterBoxBarWidth = 320;
// Beside the access note: asks for the rights again.
inline constexpr const char* kAuthoriseCaption = "授权…";

// ---- bottomPanel: every control keeps its distance from the left edge; the ones beyond the
// initial width show when the window is made wider.

struct OptionBoxInfo {
  OptionBox box;
  const char* caption;
  bool checkedAtStart;
  LayoutRect place;         // for the Chinese caption
  LayoutRect englishPlace;  // for the English one, which is longer
};
// In the order the tab key goes through them.
inline constexpr std::array<OptionBoxInfo, 4> kOptionBoxes{{
    {OptionBox::ShowLocal, "显示本地连接", true, {8, 6, 145, 17}, {8, 6, 164, 17}},
    {OptionBox::AutoRefresh, "自动刷新", false, {157, 6, 124, 17}, {176, 6, 105, 17}},
    {OptionBox::AlwaysTop, "始终保持在其他窗口前端", true, {282, 6, 182, 17}, {282, 6, 182, 17}},
    {OptionBox::ShowInfo, "显示文件详细信息", false, {755, 6, 166, 17}, {755, 6, 166, 17}},
}};
// The box of an option, or null for an option of the "选项" menu.
const OptionBoxInfo* OptionBoxInfoOf(OptionBox box);
// The box's place for the language the program speaks.
const LayoutRect& OptionBoxPlace(const OptionBoxInfo& info);

struct CommandButtonInfo {
  const char* caption;
  ButtonGlyph glyph;
  LayoutRect place;
};
inline constexpr CommandButtonInfo kRefreshButton{
    "刷新", ButtonGlyph::CircularArrow, {553, 1, 80, 26}};
inline constexpr CommandButtonInfo kEndProButton{
    "结束进程", ButtonGlyph::StopPlate, {633, 1, 110, 26}};

inline constexpr const char* kEmailCaption = "Email:";
inline constexpr LayoutRect kEmailPlace{930, 6, 34, 17};
inline constexpr LayoutRect kMailLinkPlace{966, 6, 180, 17};
// What the mail link shows: the build's support address (DefaultMailAddress); empty where the
// build names none, and then neither the caption nor the link shows.
std::string MailLinkText();
// The address the link opens: "mailto:" and the address, or empty.
std::string MailUrl();

}  // namespace halvane
