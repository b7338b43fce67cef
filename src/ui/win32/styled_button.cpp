/*
 * Draws a BS_OWNERDRAW push button as a rounded face with an optional glyph and a caption, and
 * tracks hovering itself. A window subclass, whose reference data is the StyledButton, watches
 * mouse moves and leaves to keep hot_ up to date, and forgets the handle at WM_NCDESTROY. Draw,
 * given the button's DRAWITEMSTRUCT, picks the frame, face and text colours from the item state
 * and hot_, or from system colours under a high-contrast scheme, then centres the glyph and
 * caption.
 */
#include "ui/win32/styled_button.h"

#include <commctrl.h>

#include <string>

#include "ui/win32/colour_scheme.h"
#include "ui/win32/window_text.h"

namespace halvane {
namespace {

constexpr UINT_PTR kSubclassId = 1;
constexpr int kCornerDiameter = 6;
constexpr int kGlyphTextGap = 4;
constexpr COLORREF kRestingFrame = RGB(160, 160, 160);
constexpr COLORREF kDisabledFrame = RGB(190, 190, 190);
constexpr COLORREF kCaptionText = RGB(0, 0, 0);  // on every face, all of them light
constexpr COLORREF kDisabledText = RGB(150, 150, 150);
constexpr COLORREF kHotFace = RGB(255, 244, 214);  // a light shade of the hot-track colour

// The colour a little darker, as a pressed face shows.
COLORREF Darker(COLORREF colour) {
  // Each part is scaled by 100/108: 216 becomes 200, and 255 becomes 236.
  const auto shade = [](int part) { return static_cast<BYTE>(part * 100 / 108); };
  return RGB(shade(GetRValue(colour)), shade(GetGValue(colour)), shade(GetBValue(colour)));
}

}  // namespace

StyledButton::StyledButton(ButtonColours colours, const DpiScale& scale)
    : colours_(colours), scale_(scale) {}

// WM_NCDESTROY has already removed the subclass and cleared button_ if the window went first; this
// covers an object that dies before its window.
StyledButton::~StyledButton() {
  if (button_ != nullptr && IsWindow(button_))
    RemoveWindowSubclass(button_, Proc, kSubclassId);
}

HWND StyledButton::Create(HWND parent, int id, const wchar_t* caption, HFONT font,
                          const RECT& place) {
  button_ = CreateWindowExW(
      0, L"BUTTON", caption, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW, place.left,
      place.top, place.right - place.left, place.bottom - place.top, parent,
      reinterpret_cast<HMENU>(INT_PTR{id}), GetModuleHandleW(nullptr), nullptr);
  if (button_ == nullptr)
    return nullptr;
  SendMessageW(button_, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  // The subclass keeps this pointer, so the object must outlive the window or be destroyed first,
  // which removes the subclass.
  SetWindowSubclass(button_, Proc, kSubclassId, reinterpret_cast<DWORD_PTR>(this));
  return button_;
}

LRESULT CALLBACK StyledButton::Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                    UINT_PTR, DWORD_PTR self) {
  auto* button = reinterpret_cast<StyledButton*>(self);
  switch (message) {
    case WM_MOUSEMOVE:
      // Only the first move over the button asks for WM_MOUSELEAVE. That message ends the tracking
      // and clears hot_, so the next entry asks again.
      if (!button->hot_) {
        TRACKMOUSEEVENT track{sizeof(track), TME_LEAVE, window, 0};
        TrackMouseEvent(&track);
        button->SetHot(true);
      }
      break;
    case WM_MOUSELEAVE:
      button->SetHot(false);
      break;
    case WM_NCDESTROY:
      RemoveWindowSubclass(window, Proc, kSubclassId);
      button->button_ = nullptr;
      break;
    default:
      break;
  }
  return DefSubclassProc(window, message, wParam, lParam);
}

void StyledButton::SetHot(bool hot) {
  hot_ = hot;
  // FALSE leaves the background alone, because Draw fills the whole rectangle itself.
  InvalidateRect(button_, nullptr, FALSE);
}

void StyledButton::SetGlyph(HIMAGELIST images, int disabledImage, int size) {
  glyphs_ = images;
  disabledGlyph_ = disabledImage;
  glyphSize_ = size;
}

COLORREF StyledButton::FrameColour(UINT state) const {
  const bool system = ActiveScheme().highContrast;
  // Disabled takes precedence over pressed or focused, which take precedence over hot.
  if (state & ODS_DISABLED)
    return system ? GetSysColor(COLOR_GRAYTEXT) : kDisabledFrame;
  if (state & (ODS_SELECTED | ODS_FOCUS))
    return system ? GetSysColor(COLOR_HIGHLIGHT) : colours_.highlight;
  if (hot_)
    return system ? GetSysColor(COLOR_HOTLIGHT) : colours_.hotTrack;
  return system ? GetSysColor(COLOR_BTNTEXT) : kRestingFrame;
}

COLORREF StyledButton::FaceColour(UINT state) const {
  // In high contrast the face is always the system button face, whatever the state.
  if (ActiveScheme().highContrast)
    return GetSysColor(COLOR_BTNFACE);
  if (state & ODS_DISABLED)
    return colours_.face;
  if (state & ODS_SELECTED)
    return Darker(colours_.face);
  return hot_ ? kHotFace : colours_.face;
}

COLORREF StyledButton::TextColour(UINT state) const {
  const bool system = ActiveScheme().highContrast;
  if (state & ODS_DISABLED)
    return system ? GetSysColor(COLOR_GRAYTEXT) : kDisabledText;
  return system ? GetSysColor(COLOR_BTNTEXT) : kCaptionText;
}

void StyledButton::Draw(const DRAWITEMSTRUCT& item) const {
  const HDC dc = item.hDC;
  const RECT bounds = item.rcItem;
  const HBRUSH face = CreateSolidBrush(FaceColour(item.itemState));
  const HPEN frame = CreatePen(PS_SOLID, 1, FrameColour(item.itemState));
  // The corners outside the rounded frame show the parent's background.
  const HBRUSH parent = reinterpret_cast<HBRUSH>(
      SendMessageW(GetParent(item.hwndItem), WM_CTLCOLORBTN, reinterpret_cast<WPARAM>(dc),
                   reinterpret_cast<LPARAM>(item.hwndItem)));
  // The parent answers WM_CTLCOLORBTN with its brush; without one, the corners keep whatever was
  // there.
  if (parent != nullptr)
    FillRect(dc, &bounds, parent);
  const HGDIOBJ oldBrush = SelectObject(dc, face);
  const HGDIOBJ oldPen = SelectObject(dc, frame);
  const int corner = scale_(kCornerDiameter);
  // The corner diameter scales with the DPI.
  RoundRect(dc, bounds.left, bounds.top, bounds.right, bounds.bottom, corner, corner);
  SelectObject(dc, oldPen);
  SelectObject(dc, oldBrush);
  DeleteObject(frame);
  DeleteObject(face);
  DrawContent(dc, bounds, item.itemState);
}

// The glyph and the caption side by side, centred together; a pressed button shows them a pixel
// lower and to the right.
void StyledButton::DrawContent(HDC dc, const RECT& bounds, UINT state) const {
  const std::wstring caption = WindowText(button_);
  const HGDIOBJ oldFont =
      SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(button_, WM_GETFONT, 0, 0)));
  SIZE extent{};
  GetTextExtentPoint32W(dc, caption.c_str(), static_cast<int>(caption.size()), &extent);
  const int glyphSpace = glyphs_ != nullptr ? glyphSize_ + scale_(kGlyphTextGap) : 0;
  const int shift = (state & ODS_SELECTED) ? 1 : 0;
  // The glyph, gap and caption are centred as one block: a 100-pixel button with a 16-pixel glyph,
  // a 4-pixel gap and a 40-pixel caption starts at 20 (unscaled).
  const int left = bounds.left + (bounds.right - bounds.left - glyphSpace - extent.cx) / 2 + shift;
  if (glyphs_ != nullptr) {
    const int top = bounds.top + (bounds.bottom - bounds.top - glyphSize_) / 2 + shift;
    // Image 0 is the enabled glyph, and a disabled button shows disabledGlyph_ instead.
    ImageList_Draw(glyphs_, (state & ODS_DISABLED) ? disabledGlyph_ : 0, dc, left, top,
                   ILD_TRANSPARENT);
  }
  // The rectangle is one pixel wider than the measured extent and moves with the pressed shift,
  // like the glyph.
  RECT text{left + glyphSpace, bounds.top + shift, left + glyphSpace + extent.cx + 1,
            bounds.bottom + shift};
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, TextColour(state));
  DrawTextW(dc, caption.c_str(), static_cast<int>(caption.size()), &text,
            DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  SelectObject(dc, oldFont);
}

}  // namespace halvane
