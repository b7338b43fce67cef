#pragma once
#include <windows.h>

#include "ui/win32/dpi_scale.h"

namespace halvane {

// The fonts of a window and its controls: Arial 8 points (11 pixels) plain, bold, underlined
// (for links) and italic, and MS Sans Serif of 13 pixels for the view's header, at the window's
// scale. This
// object alone owns them: it deletes them when it goes or when it makes them anew at another
// scale.
class WindowFonts {
 public:
  explicit WindowFonts(const DpiScale& scale);
  ~WindowFonts();
  WindowFonts(const WindowFonts&) = delete;
  WindowFonts& operator=(const WindowFonts&) = delete;

  HFONT Normal() const { return fonts_.normal; }
  HFONT Bold() const { return fonts_.bold; }
  HFONT Underlined() const { return fonts_.underlined; }
  HFONT Italic() const { return fonts_.italic; }
  HFONT Header() const { return fonts_.header; }

  // Makes the fonts at `scale`, gives each window below `top` that had one of the old fonts the
  // new font of its kind, then deletes the old ones.
  void Rescale(const DpiScale& scale, HWND top);

 private:
  struct FontSet {
    HFONT normal;
    HFONT bold;
    HFONT underlined;
    HFONT italic;
    HFONT header;
  };
  static FontSet Make(const DpiScale& scale);
  static void Delete(const FontSet& fonts);

  FontSet fonts_;
};

// The width of `text` in `font`, in pixels.
int TextWidth(HFONT font, const wchar_t* text);
// The height of a line of `font`, in pixels.
int TextHeight(HFONT font);

}  // namespace halvane
