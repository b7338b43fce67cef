// The controls of the main window, their places and their colours.
#include "ui/win32/main_window.h"

#include <windowsx.h>

#include <utility>
#include <vector>

#include "app/glyph_shapes.h"
#include "app/main_window_layout.h"
#include "platform/windows/wide_text.h"
#include "text/ui_text.h"
#include "ui/win32/colour_scheme.h"
#include "ui/win32/glyphs.h"
#include "ui/win32/panel_window.h"
#include "ui/win32/window_text.h"
#include "view/counter_sentence.h"

namespace halvane {
namespace {

constexpr int kSentence[] = {MainWindow::kSentenceStartId,  MainWindow::kProgramCounterId,
                             MainWindow::kSentenceMiddleId, MainWindow::kConnectionCounterId,
                             MainWindow::kSentenceEndId,    MainWindow::kFilterCounterId};
// The link buttons in the order of kLinkButtons.
constexpr int kLinkButtonIds[] = {MainWindow::kHelpButtonId, MainWindow::kUpdateButtonId,
                                  MainWindow::kHomePageButtonId};

constexpr int OptionBoxId(OptionBox box) {
  return MainWindow::kShowLocalBoxId + static_cast<int>(box) - 1;
}

// The glyph buttons' faces: a light grey, the frame blue while pressed or focused and amber
// under the pointer, as the Qt window draws them.
constexpr ButtonColours kGlyphButtonColours{RGB(244, 244, 240), RGB(106, 141, 244),
                                            RGB(255, 199, 60)};
// The image of a glyph's disabled form in MakeGlyphImageList's lists.
constexpr int kDisabledGlyphImage = 3;

// A place of the layout, given at 96 DPI, in this window's pixels.
LayoutRect Scaled(const LayoutRect& place, const DpiScale& scale) {
  const RECT area = scale.Rect(place.left, place.top, place.width, place.height);
  return {area.left, area.top, area.right - area.left, area.bottom - area.top};
}

}  // namespace

HWND MainWindow::Panel(int id) const {
  switch (id) {
    case kSentenceStartId:
    case kProgramCounterId:
    case kSentenceMiddleId:
    case kConnectionCounterId:
    case kSentenceEndId:
    case kHelpButtonId:
    case kHomePageButtonId:
    case kUpdateButtonId:
    case kOptionsButtonId:
    case kFilterCounterId:
    case kFilterBoxId:
      return top_;
    case kConnectionView:
      return window_;
    case kLinkNoteId:
    case kReconnectButtonId:
      return link_;
    default:
      return bottom_;
  }
}

HWND MainWindow::AddLabel(HWND panel, int id, const char* text, HFONT font) {
  const HWND label = CreateWindowExW(
      0, L"STATIC", Utf8ToWide(text).c_str(), WS_CHILD | WS_VISIBLE | SS_NOPREFIX, 0, 0, 0, 0,
      panel, reinterpret_cast<HMENU>(INT_PTR{id}), GetModuleHandleW(nullptr), nullptr);
  SendMessageW(label, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  return label;
}

HWND MainWindow::AddTextButton(HWND panel, int id, const char* text) {
  const HWND button = CreateWindowExW(
      0, L"BUTTON", Utf8ToWide(text).c_str(), WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0,
      0, 0, 0, panel, reinterpret_cast<HMENU>(INT_PTR{id}), GetModuleHandleW(nullptr), nullptr);
  SendMessageW(button, WM_SETFONT, reinterpret_cast<WPARAM>(fonts_.Normal()), FALSE);
  return button;
}

// A flat owner-drawn button with its glyph and caption centred together (StyledButton).
HWND MainWindow::AddButton(HWND panel, int id, const char* text, ButtonGlyph glyph) {
  auto button = std::make_unique<StyledButton>(kGlyphButtonColours, scale_);
  const HWND handle =
      button->Create(panel, id, Utf8ToWide(text).c_str(), fonts_.Normal(), RECT{0, 0, 0, 0});
  glyphButtons_.push_back(GlyphButton{std::move(button), glyph});
  RenderGlyph(glyphButtons_.back());
  return handle;
}

void MainWindow::RenderGlyph(const GlyphButton& entry) {
  const int size = scale_(kGlyphBoxSize);
  HIMAGELIST& images = glyphs_[static_cast<std::size_t>(entry.glyph)];
  const HIMAGELIST previous = images;
  images = MakeGlyphImageList(entry.glyph, size);
  entry.button->SetGlyph(images, kDisabledGlyphImage, size);
  if (previous != nullptr)
    ImageList_Destroy(previous);
  InvalidateRect(entry.button->Handle(), nullptr, FALSE);
}

bool MainWindow::DrawGlyphButton(const DRAWITEMSTRUCT& item) const {
  for (const GlyphButton& entry : glyphButtons_) {
    if (entry.button->Handle() == item.hwndItem) {
      entry.button->Draw(item);
      return true;
    }
  }
  return false;
}

// The glyph button with the keyboard, if one has it: Enter on it comes as IDOK.
int MainWindow::FocusedGlyphButton() const {
  const HWND focus = GetFocus();
  for (const GlyphButton& entry : glyphButtons_) {
    if (entry.button->Handle() == focus && focus != nullptr)
      return GetDlgCtrlID(focus);
  }
  return 0;
}

void MainWindow::AddOptionBox(OptionBox box) {
  const OptionBoxInfo& info = *OptionBoxInfoOf(box);  // one of the four boxes
  const HWND control = CreateWindowExW(
      0, L"BUTTON", Utf8ToWide(Tr(info.caption)).c_str(),
      WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, 0, 0, 0, 0, bottom_,
      reinterpret_cast<HMENU>(INT_PTR{OptionBoxId(box)}), GetModuleHandleW(nullptr), nullptr);
  SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(fonts_.Normal()), FALSE);
  Button_SetCheck(control, info.checkedAtStart ? BST_CHECKED : BST_UNCHECKED);
}

// Created in tab order: the view, then the top panel's controls and the bottom panel's, each
// panel's from left to right as they stand.
void MainWindow::CreateControls() {
  PanelWindow::RegisterClass(GetModuleHandleW(nullptr));
  vts_.Create(window_, kConnectionView);
  top_ = PanelWindow::Create(window_, L"topPanel", kTopPanelId);
  bottom_ = PanelWindow::Create(window_, L"bottomPanel", kBottomPanelId);

  AddLabel(top_, kSentenceStartId, Tr(kSentenceBeforeAppCount), fonts_.Normal());
  AddLabel(top_, kProgramCounterId, "0", fonts_.Bold());
  AddLabel(top_, kSentenceMiddleId, Tr(kSentenceBeforeNetCount), fonts_.Normal());
  AddLabel(top_, kConnectionCounterId, "0", fonts_.Bold());
  AddLabel(top_, kSentenceEndId, Tr(kSentenceEnd), fonts_.Normal());
  AddLabel(top_, kFilterCounterId, "", fonts_.Normal());
  CreateFilterBox();
  AddTextButton(top_, kOptionsButtonId, Tr(kOptionsButtonCaption));
  AddButton(top_, kHelpButtonId, Tr(kHelpButton.caption), kHelpButton.glyph);
  AddButton(top_, kUpdateButtonId, Tr(kUpdateButton.caption), kUpdateButton.glyph);
  AddButton(top_, kHomePageButtonId, Tr(kHomePageButton.caption), kHomePageButton.glyph);

  // The option boxes left of the command buttons, the buttons, then the boxes beyond them.
  for (const OptionBoxInfo& box : kOptionBoxes) {
    if (OptionBoxPlace(box).left < kRefreshButton.place.left)
      AddOptionBox(box.box);
  }
  AddButton(bottom_, kRefreshButtonId, Tr(kRefreshButton.caption), kRefreshButton.glyph);
  AddButton(bottom_, kEndProcessButtonId, Tr(kEndProButton.caption), kEndProButton.glyph);
  for (const OptionBoxInfo& box : kOptionBoxes) {
    if (OptionBoxPlace(box).left >= kRefreshButton.place.left)
      AddOptionBox(box.box);
  }
  AddLabel(bottom_, kEmailLabelId, kEmailCaption, fonts_.Normal());
  const std::wstring link = L"<a>" + Utf8ToWide(MailLinkText()) + L"</a>";
  const HWND mail = CreateWindowExW(0, WC_LINK, link.c_str(), WS_CHILD | WS_VISIBLE, 0, 0, 0, 0,
                                    bottom_, reinterpret_cast<HMENU>(INT_PTR{kMailLinkId}),
                                    GetModuleHandleW(nullptr), nullptr);
  SendMessageW(mail, WM_SETFONT, reinterpret_cast<WPARAM>(fonts_.Normal()), FALSE);
  // A build without a support address shows no link that leads nowhere.
  if (MailLinkText().empty()) {
    ShowWindow(Control(kEmailLabelId), SW_HIDE);
    ShowWindow(mail, SW_HIDE);
  }
  Layout();
}

void MainWindow::Place(int id, const LayoutRect& place) {
  MoveWindow(Control(id), place.left, place.top, place.width, place.height, TRUE);
}

void MainWindow::Layout() {
  if (top_ == nullptr)
    return;
  RECT client{};
  GetClientRect(window_, &client);
  MainWindowAreas areas = MainWindowAreasFor(client.right, client.bottom, scale_);
  LayoutLinkBar(areas.view);
  for (const auto& [panel, area] :
       {std::pair{top_, areas.top}, std::pair{vts_.Handle(), areas.view},
        std::pair{bottom_, areas.bottom}})
    MoveWindow(panel, area.left, area.top, area.width, area.height, TRUE);

  const auto links = LinkButtonPlaces(areas.top.width, scale_);
  for (std::size_t i = 0; i < links.size(); ++i)
    Place(kLinkButtonIds[i], links[i]);
  Place(kOptionsButtonId, OptionsButtonPlace(areas.top.width, scale_));
  for (const OptionBoxInfo& box : kOptionBoxes)
    Place(OptionBoxId(box.box), Scaled(OptionBoxPlace(box), scale_));
  Place(kRefreshButtonId, Scaled(kRefreshButton.place, scale_));
  Place(kEndProcessButtonId, Scaled(kEndProButton.place, scale_));
  Place(kEmailLabelId, Scaled(kEmailPlace, scale_));
  Place(kMailLinkId, Scaled(kMailLinkPlace, scale_));
  LayoutSentence();
}

// The five labels are as large as their texts, packed as SentencePlaces says: a new count moves
// the text after it.
void MainWindow::LayoutSentence() {
  if (top_ == nullptr)
    return;
  std::vector<TextSize> texts;
  for (int id : kSentence) {
    const HWND label = Control(id);
    const HFONT font = reinterpret_cast<HFONT>(SendMessageW(label, WM_GETFONT, 0, 0));
    texts.push_back({TextWidth(font, WindowText(label).c_str()), TextHeight(font)});
  }
  const std::vector<LayoutRect> places = SentencePlaces(texts, scale_);
  for (std::size_t i = 0; i < places.size(); ++i)
    Place(kSentence[i], places[i]);
  RECT panel{};
  GetClientRect(top_, &panel);
  // The filter box leaves room for the longest count the filter can show, as many as there are
  // connections, whether or not one is shown: typing in it then never narrows it.
  const LayoutRect& end = places[std::size(kSentence) - 2];
  const std::wstring longest = Utf8ToWide(Tr(kFilteredBefore)) +
                               WindowText(Control(kConnectionCounterId)) +
                               Utf8ToWide(Tr(kFilteredAfter));
  const HWND count = Control(kFilterCounterId);
  const HFONT font = reinterpret_cast<HFONT>(SendMessageW(count, WM_GETFONT, 0, 0));
  const int sentenceRight = end.left + end.width + TextWidth(font, longest.c_str());
  Place(kFilterBoxId, FilterBoxPlace(panel.right, sentenceRight, scale_));
}

LRESULT MainWindow::ControlColour(HDC dc, HWND control) {
  SetBkMode(dc, TRANSPARENT);
  const int id = GetDlgCtrlID(control);
  if (id == kFilterBoxId) {
    // The box keeps the system's colours; terms that mean nothing turn its text red.
    SetBkMode(dc, OPAQUE);
    SetBkColor(dc, GetSysColor(COLOR_WINDOW));
    SetTextColor(dc, filterHasProblems_ ? RGB(200, 0, 0) : GetSysColor(COLOR_WINDOWTEXT));
    return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_WINDOW));
  }
  const ColourScheme& scheme = ActiveScheme();
  if (id == kProgramCounterId)
    SetTextColor(dc, scheme.appCountText);
  else if (id == kConnectionCounterId)
    SetTextColor(dc, scheme.netCountText);
  else
    SetTextColor(dc, scheme.panelText);
  SetBkColor(dc, scheme.panel);
  return reinterpret_cast<LRESULT>(PanelWindow::Brush());
}

}  // namespace halvane
