/*
 * Finds where a header item's sort triangle goes and paints it, and works out where the header
 * control ends a caption, so that callers can compare the two.
 */
#include "ui/win32/header_sort_glyph.h"

namespace halvane {
namespace {

constexpr int kGlyphWidth = 8;
constexpr int kGlyphHeight = 4;
constexpr int kRightPadding = 4;

// The header control's space between an item's edge and its caption.
int TextMargin() {
  // The header control's text margin is three edge widths.
  return 3 * GetSystemMetrics(SM_CXEDGE);
}

}  // namespace

RECT HeaderSortGlyph::Place(const RECT& item) const {
  const int right = item.right - scale_(kRightPadding);
  const int middle = (item.top + item.bottom) / 2;
  // Centred on the item's middle; at 96 DPI an item from 0 to 20 high gets the triangle from 8 to
  // 12.
  const int half = scale_(kGlyphHeight) / 2;
  return RECT{right - scale_(kGlyphWidth), middle - half, right,
              middle - half + scale_(kGlyphHeight)};
}

int HeaderSortGlyph::CaptionRight(const RECT& item, int captionWidth, bool centred) {
  const int margin = TextMargin();
  if (!centred)
    return item.left + margin + captionWidth;
  // Centred: the caption's right end is halfway between the margins plus half its width; an item
  // from 0 to 100 with a margin of 6 ends a 40-wide caption at 70.
  return (item.left + margin + item.right - margin + captionWidth) / 2;
}

void HeaderSortGlyph::Paint(HDC dc, const RECT& item, bool ascending, COLORREF colour) const {
  const RECT place = Place(item);
  // Ascending puts the apex at the top, so the triangle points up; descending points it down.
  const LONG apexY = ascending ? place.top : place.bottom;
  const LONG baseY = ascending ? place.bottom : place.top;
  const POINT triangle[] = {
      {place.left, baseY}, {place.right, baseY}, {(place.left + place.right) / 2, apexY}};
  const HBRUSH fill = CreateSolidBrush(colour);
  const HPEN outline = CreatePen(PS_SOLID, 1, colour);
  const HGDIOBJ oldBrush = SelectObject(dc, fill);
  const HGDIOBJ oldPen = SelectObject(dc, outline);
  Polygon(dc, triangle, 3);
  SelectObject(dc, oldPen);
  SelectObject(dc, oldBrush);
  DeleteObject(outline);
  DeleteObject(fill);
}

}  // namespace halvane
