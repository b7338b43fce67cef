#pragma once
#include <windows.h>

#include "ui/win32/dpi_scale.h"

namespace halvane {

// The sort column's mark in the view's header: a small grey triangle in the caption's right
// margin, pointing up ascending and down descending, drawn after the header control has drawn
// the caption, so that the caption keeps the whole width of its column.
class HeaderSortGlyph {
 public:
  explicit HeaderSortGlyph(const DpiScale& scale) : scale_(scale) {}

  // Where the triangle lies in a header item's rectangle.
  RECT Place(const RECT& item) const;
  // The right end of a caption `captionWidth` wide as the header control draws it in `item`:
  // after its text margin, or centred between the margins.
  static int CaptionRight(const RECT& item, int captionWidth, bool centred);
  void Paint(HDC dc, const RECT& item, bool ascending, COLORREF colour) const;

 private:
  DpiScale scale_;
};

}  // namespace halvane
