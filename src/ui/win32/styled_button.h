#pragma once
#include <windows.h>

#include <commctrl.h>

#include "ui/win32/dpi_scale.h"

namespace halvane {

// The colours of a styled button: its face, the frame while pressed or focused, and the frame
// while the pointer is over it (hot tracking).
struct ButtonColours {
  COLORREF face;
  COLORREF highlight;
  COLORREF hotTrack;
};

// An owner-drawn push button with a flat, rounded face in its own colours, and its caption
// centred, after a glyph when it has one. With a high-contrast theme it takes the system's
// button colours. Its parent passes WM_DRAWITEM for it to Draw; the button follows the pointer
// itself. The dialog manager turns Enter on it into IDOK, which its window answers. It draws at
// its window's scale, which it follows (`scale` outlives the button).
class StyledButton {
 public:
  StyledButton(ButtonColours colours, const DpiScale& scale);
  ~StyledButton();
  StyledButton(const StyledButton&) = delete;
  StyledButton& operator=(const StyledButton&) = delete;

  HWND Create(HWND parent, int id, const wchar_t* caption, HFONT font, const RECT& place);
  HWND Handle() const { return button_; }
  // The glyph before the caption: image 0 of `images` (kept by the caller), its disabled form
  // image `disabledImage`, each `size` pixels square.
  void SetGlyph(HIMAGELIST images, int disabledImage, int size);
  // Paints the button as WM_DRAWITEM describes it.
  void Draw(const DRAWITEMSTRUCT& item) const;

 private:
  static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                               DWORD_PTR self);
  void SetHot(bool hot);
  COLORREF FrameColour(UINT state) const;
  COLORREF FaceColour(UINT state) const;
  COLORREF TextColour(UINT state) const;
  void DrawContent(HDC dc, const RECT& bounds, UINT state) const;

  ButtonColours colours_;
  const DpiScale& scale_;
  HWND button_ = nullptr;
  bool hot_ = false;
  HIMAGELIST glyphs_ = nullptr;
  int disabledGlyph_ = 0;
  int glyphSize_ = 0;
};

}  // namespace halvane
