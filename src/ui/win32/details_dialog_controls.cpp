// The controls of the process details dialog, their places and their looks.
#include "ui/win32/details_dialog.h"

#include <algorithm>

#include <commctrl.h>

#include "app/details_dialog_layout.h"
#include "platform/windows/wide_text.h"
#include "text/ui_text.h"
#include "ui/win32/colour_scheme.h"
#include "ui/win32/panel_window.h"

namespace halvane {
namespace {

// Design sizes of the dialog's client area while the further details are closed; the dialog is
// placed and its panel sized from these.
constexpr int kClientWidth = DetailsDialogController::kClientWidth;
constexpr int kClientHeight = DetailsDialogController::kClientHeight;
// SS_NOPREFIX makes an ampersand in a caption show as itself instead of underlining the next
// letter.
constexpr DWORD kLabelStyle = WS_CHILD | WS_VISIBLE | SS_NOPREFIX;

// Maps each DetailsLabel to its static's id; CompanyName, and any value past the three named
// cases, ends at kCompanyNameId.
constexpr int LabelId(DetailsLabel label) {
  switch (label) {
    case DetailsLabel::ProgramName:
      return DetailsDialog::kProgramNameId;
    case DetailsLabel::ProgramDescription:
      return DetailsDialog::kProgramDescriptionId;
    case DetailsLabel::ProcessId:
      return DetailsDialog::kProcessIdId;
    case DetailsLabel::CompanyName:
      break;
  }
  return DetailsDialog::kCompanyNameId;
}

// CreateControls walks this array to show each label after all four statics exist.
constexpr DetailsLabel kLabels[] = {DetailsLabel::ProgramName, DetailsLabel::ProgramDescription,
                                    DetailsLabel::ProcessId, DetailsLabel::CompanyName};

// Turns a RECT's edges into left, top, width and height; RECT{10, 20, 110, 70} becomes {10, 20,
// 100, 50}.
LayoutRect ToLayoutRect(const RECT& area) {
  return {area.left, area.top, area.right - area.left, area.bottom - area.top};
}

}  // namespace

// The dialog's frame around a client area of that height (in design pixels), where it stands.
void DetailsDialog::SizeDialog(int clientHeight) {
  // Only the height varies; the width stays kClientWidth. AdjustWindowRectEx adds the frame for
  // the dialog's present styles. SWP_NOMOVE keeps the top-left corner, so opening the details
  // makes the dialog grow downward.
  RECT frame{0, 0, scale_(kClientWidth), scale_(clientHeight)};
  AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongPtrW(dialog_, GWL_STYLE)), FALSE,
                     static_cast<DWORD>(GetWindowLongPtrW(dialog_, GWL_EXSTYLE)));
  SetWindowPos(dialog_, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
               SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE);
}

// The toggle of the further details and the part it opens below contentPanel, closed at first.
void DetailsDialog::CreateMoreDetails() {
  // With no lines there is no toggle, and panelMore_ stays null, which makes ShowMore do nothing.
  if (more_.empty())
    return;
  const auto area = [this](const LayoutRect& place) {
    return scale_.Rect(place.left, place.top, place.width, place.height);
  };
  const RECT toggle = area(kMoreTogglePlace);
  const HWND button = CreateWindowExW(
      0, L"BUTTON", Utf8ToWide(Tr(kMoreClosedCaption)).c_str(),
      WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON | BS_FLAT, toggle.left, toggle.top,
      toggle.right - toggle.left, toggle.bottom - toggle.top, panel_,
      reinterpret_cast<HMENU>(INT_PTR{kMoreButtonId}), GetModuleHandleW(nullptr), nullptr);
  SendMessageW(button, WM_SETFONT, reinterpret_cast<WPARAM>(fonts_.Normal()), FALSE);
  const int lines = static_cast<int>(more_.size());
  // The part is a child of the dialog, not of contentPanel, so it can lie below contentPanel,
  // whose height stays the closed one.
  panelMore_ = PanelWindow::Create(dialog_, L"PanelMore", kPanelMore);
  const RECT part = area(MoreDetailsPartPlace(lines));
  MoveWindow(panelMore_, part.left, part.top, part.right - part.left, part.bottom - part.top,
             FALSE);
  // The captions' column widens to the longest caption, as English ones need.
  int captionWidth = kMoreCaptionWidth;
  // Widths are measured in pixels with the font at the present scale, then brought back to design
  // pixels for the layout functions; at 144 DPI a caption 150 pixels wide counts as 100.
  for (const auto& detail : more_)
    captionWidth =
        std::max(captionWidth, scale_.Unscaled(TextWidth(fonts_.Normal(), detail.first.c_str())));
  for (int line = 0; line < lines; ++line) {
    const RECT at = area(MoreDetailCaptionPlace(line, captionWidth));
    const HWND label =
        CreateWindowExW(0, L"STATIC", more_[static_cast<std::size_t>(line)].first.c_str(),
                        kLabelStyle, at.left, at.top, at.right - at.left, at.bottom - at.top,
                        panelMore_, reinterpret_cast<HMENU>(INT_PTR{kFirstMoreLine + 2 * line}),
                        GetModuleHandleW(nullptr), nullptr);
    SendMessageW(label, WM_SETFONT, reinterpret_cast<WPARAM>(fonts_.Normal()), FALSE);
    const RECT field = area(MoreDetailTextPlace(line, captionWidth));
    // The value goes into a read-only edit rather than a static, so that it can be selected and
    // scrolled when it is longer than the field.
    const HWND edit = CreateWindowExW(
        0, L"EDIT", more_[static_cast<std::size_t>(line)].second.c_str(),
        WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL | ES_READONLY, field.left,
        field.top, field.right - field.left, field.bottom - field.top, panelMore_,
        reinterpret_cast<HMENU>(INT_PTR{kFirstMoreLine + 2 * line + 1}), GetModuleHandleW(nullptr),
        nullptr);
    SendMessageW(edit, WM_SETFONT, reinterpret_cast<WPARAM>(fonts_.Normal()), FALSE);
  }
  // The part stays hidden until ShowMore(true); the dialog starts at its closed height.
  ShowWindow(panelMore_, SW_HIDE);
}

void DetailsDialog::ShowMore(bool open) {
  // Null when there were no further details, so there is neither a toggle nor a part to show.
  if (panelMore_ == nullptr)
    return;
  moreOpen_ = open;
  SetWindowTextW(Control(kMoreButtonId),
                 Utf8ToWide(open ? Tr(kMoreOpenCaption) : Tr(kMoreClosedCaption)).c_str());
  ShowWindow(panelMore_, open ? SW_SHOW : SW_HIDE);
  // The new height comes from ClientHeight, which reads the moreOpen_ just set, so moreOpen_ has
  // to be updated before this call.
  SizeDialog(ClientHeight());
}

// The client area's height in design pixels: taller while the further details are open.
int DetailsDialog::ClientHeight() const {
  return moreOpen_ ? DetailsHeightWithMore(static_cast<int>(more_.size())) : kClientHeight;
}

// The client area at its size, the dialog centred on the main window and kept on its screen.
void DetailsDialog::PlaceDialog() {
  // The dialog is placed at its closed height, since the further details start closed.
  RECT frame{0, 0, scale_(kClientWidth), scale_(kClientHeight)};
  AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongPtrW(dialog_, GWL_STYLE)), FALSE,
                     static_cast<DWORD>(GetWindowLongPtrW(dialog_, GWL_EXSTYLE)));
  const int width = frame.right - frame.left;
  const int height = frame.bottom - frame.top;
  MONITORINFO monitor{};
  monitor.cbSize = sizeof(monitor);
  // The work area of the owner's monitor is used to keep the dialog on that screen.
  GetMonitorInfoW(MonitorFromWindow(owner_, MONITOR_DEFAULTTOPRIMARY), &monitor);
  const RECT work = monitor.rcWork;
  // Without an owner, the dialog is placed around the work area itself.
  RECT around = work;
  if (owner_ != nullptr)
    GetWindowRect(owner_, &around);
  // DialogPlace gets both rectangles as left, top, width and height, together with the framed size
  // in pixels.
  const LayoutRect place = DialogPlace(ToLayoutRect(around), ToLayoutRect(work), width, height);
  SetWindowPos(dialog_, nullptr, place.left, place.top, place.width, place.height,
               SWP_NOZORDER | SWP_NOACTIVATE);
}

HWND DetailsDialog::AddStatic(int id, const wchar_t* text, DWORD style, HFONT font,
                              const RECT& place) {
  const HWND control =
      CreateWindowExW(0, L"STATIC", text, style, place.left, place.top, place.right - place.left,
                      place.bottom - place.top, panel_, reinterpret_cast<HMENU>(INT_PTR{id}),
                      GetModuleHandleW(nullptr), nullptr);
  // The owner-drawn statics are passed no font, so they get no WM_SETFONT.
  if (font != nullptr)
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  return control;
}

// okButton is made first and ProgramPath after it: the tab order follows the order of making.
void DetailsDialog::CreateControls() {
  // The panel class has to be registered before the first panel can be created from it.
  PanelWindow::RegisterClass(GetModuleHandleW(nullptr));
  panel_ = PanelWindow::Create(dialog_, L"contentPanel", kContentPanelId);
  // contentPanel covers the whole client area at its closed height.
  MoveWindow(panel_, 0, 0, scale_(kClientWidth), scale_(kClientHeight), FALSE);
  const auto area = [this](const LayoutRect& place) {
    return scale_.Rect(place.left, place.top, place.width, place.height);
  };

  ok_.Create(panel_, kOkButtonId, Utf8ToWide(Tr(kOkCaption)).c_str(), fonts_.Normal(),
             area(kOkButtonPlace));
  // IconPicture is owner-drawn; DrawItem copies picture_ into it.
  AddStatic(kIconPictureId, L"", WS_CHILD | WS_VISIBLE | SS_OWNERDRAW, nullptr,
            area(kIconPicturePlace));
  const auto corner = [&](DetailsLabel label) { return area(DetailsLabelCorner(label)); };
  AddStatic(kProgramNameId, L"", kLabelStyle, fonts_.Bold(), corner(DetailsLabel::ProgramName));
  const HWND description = AddStatic(kProgramDescriptionId, L"", kLabelStyle, fonts_.Normal(),
                                     corner(DetailsLabel::ProgramDescription));
  EnableWindow(description, FALSE);  // drawn greyed
  AddStatic(kProcessIdId, L"", kLabelStyle, fonts_.Normal(), corner(DetailsLabel::ProcessId));
  AddStatic(kCompanyNameId, L"", kLabelStyle, fonts_.Normal(), corner(DetailsLabel::CompanyName));
  // Captions set before the dialog existed were kept in captions_ and are shown now, each label
  // sized to its text.
  for (const DetailsLabel label : kLabels)
    ShowLabel(label);
  AddStatic(kUpperRuleId, L"", WS_CHILD | WS_VISIBLE | SS_OWNERDRAW, nullptr, area(kShape1Place));
  AddStatic(kPathCaptionId, Utf8ToWide(Tr(kPathCaption)).c_str(), kLabelStyle, fonts_.Normal(),
            area(kPathCaptionPlace));

  // The path field starts with whatever SetPathText stored in path_.
  const RECT path = area(kProgramPathPlace);
  const HWND edit = CreateWindowExW(
      0, L"EDIT", path_.c_str(),
      WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL | ES_READONLY, path.left,
      path.top, path.right - path.left, path.bottom - path.top, panel_,
      reinterpret_cast<HMENU>(INT_PTR{kProgramPathId}), GetModuleHandleW(nullptr), nullptr);
  SendMessageW(edit, WM_SETFONT, reinterpret_cast<WPARAM>(fonts_.Normal()), FALSE);

  const std::wstring locate = Utf8ToWide(Tr(kLocateCaption));
  // SS_NOTIFY makes the static report clicks to its parent. The link's place is widened to its
  // text's width, measured with the underlined font and given in design pixels.
  AddStatic(kLocateLinkId, locate.c_str(), kLabelStyle | SS_NOTIFY, fonts_.Underlined(),
            area(WidenedFor(kLocateLinkPlace,
                            scale_.Unscaled(TextWidth(fonts_.Underlined(), locate.c_str())))));
  AddStatic(kLowerRuleId, L"", WS_CHILD | WS_VISIBLE | SS_OWNERDRAW, nullptr, area(kShape2Place));
  // Made last, so its toggle and fields come after all other controls in the tab order.
  CreateMoreDetails();
}

// A label as wide and as high as its text, at its top-left corner.
void DetailsDialog::ShowLabel(DetailsLabel label) {
  const HWND control = Control(LabelId(label));
  // Where there is no such control yet, nothing is moved; the caption waits in captions_ until
  // CreateControls shows it.
  if (control == nullptr)
    return;
  const std::wstring& caption = captions_[static_cast<std::size_t>(label)];
  SetWindowTextW(control, caption.c_str());
  // The size comes from the font on the control, which is bold for ProgramName. TextWidth and
  // TextHeight already give pixels at the present scale, so only the corner is scaled.
  const HFONT font = reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0));
  const LayoutRect corner = DetailsLabelCorner(label);
  MoveWindow(control, scale_(corner.left), scale_(corner.top), TextWidth(font, caption.c_str()),
             TextHeight(font), TRUE);
}

INT_PTR DetailsDialog::ControlColour(HDC dc, HWND control) const {
  const int id = GetDlgCtrlID(control);
  // The path field has black text on its own grey, painted with pathBrush_. SetBkColor gives the
  // opaque text background the same colour.
  if (id == kProgramPathId) {
    SetTextColor(dc, kPathTextColour);
    SetBkColor(dc, kPathColour);
    return reinterpret_cast<INT_PTR>(pathBrush_);
  }
  // Every other control draws its text transparently over the panel's brush, so the panel's colour
  // shows behind it.
  SetBkMode(dc, TRANSPARENT);
  const ColourScheme& scheme = ActiveScheme();
  // The link is blue unless the scheme is high contrast; there it takes the scheme's panel text
  // colour like the other labels.
  SetTextColor(dc, id == kLocateLinkId && !scheme.highContrast ? kLinkColour : scheme.panelText);
  SetBkColor(dc, scheme.panel);
  return reinterpret_cast<INT_PTR>(PanelWindow::Brush());
}

bool DetailsDialog::DrawItem(const DRAWITEMSTRUCT& item) const {
  // Returns true for the items it drew; false leaves any other id to the caller.
  switch (item.CtlID) {
    case kOkButtonId:
      ok_.Draw(item);
      return true;
    case kUpperRuleId:
    case kLowerRuleId:
      FillRect(item.hDC, &item.rcItem, lineBrush_);
      return true;
    case kIconPictureId: {
      // picture_ is IconPicture's size, so it is copied from its origin into the item through a
      // memory DC.
      const HDC memory = CreateCompatibleDC(item.hDC);
      const HGDIOBJ old = SelectObject(memory, picture_);
      BitBlt(item.hDC, item.rcItem.left, item.rcItem.top, item.rcItem.right - item.rcItem.left,
             item.rcItem.bottom - item.rcItem.top, memory, 0, 0, SRCCOPY);
      // The old bitmap goes back into the DC before the DC is deleted, so picture_ is released
      // from it and can be drawn again.
      SelectObject(memory, old);
      DeleteDC(memory);
      return true;
    }
    default:
      return false;
  }
}

}  // namespace halvane
