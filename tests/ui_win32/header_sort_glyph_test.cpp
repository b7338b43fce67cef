#include "ui/win32/header_sort_glyph.h"

#include <gtest/gtest.h>

#include "platform/windows/wide_text.h"
#include "ui/win32/window_fonts.h"
#include "view/column_table.h"
#include "view/view_geometry.h"

namespace halvane {
namespace {

// Every column that sorts, at its width at start, shows its whole caption in the header's font
// beside the sort mark, at the usual and at a large DPI.
TEST(HeaderSortGlyphTest, TheMarkLeavesEverySortingCaptionWholeAtItsWidthAtStart) {
  for (const int dpi : {96, 120, 144, 192}) {
    const DpiScale scale(dpi);
    const WindowFonts fonts(scale);
    const HeaderSortGlyph glyph(scale);
    for (const ColumnInfo& info : ViewColumns()) {
      if (!info.clickSorts)
        continue;
      const RECT item{0, 0, scale(info.width), scale(kViewHeaderHeight)};
      const RECT mark = glyph.Place(item);
      const int captionWidth = TextWidth(fonts.Header(), Utf8ToWide(info.caption).c_str());
      const bool centred = info.align == ColumnAlign::Center;
      const int captionRight = HeaderSortGlyph::CaptionRight(item, captionWidth, centred);
      // A column narrower than its caption even unsorted (the process ID's) is no matter of
      // the mark's; every column shown at start has room for its caption.
      if (captionRight > item.right && !info.visibleAtStart)
        continue;
      EXPECT_LE(captionRight, mark.left) << info.caption << " at " << dpi << " DPI";
      EXPECT_GE(mark.top, item.top);
      EXPECT_LE(mark.bottom, item.bottom);
      EXPECT_GT(mark.right - mark.left, 0);
    }
  }
}

// The mark is painted in the item's right margin, pointing up ascending, down descending: the
// apex row has fewer dark pixels than the base row.
TEST(HeaderSortGlyphTest, TheMarkPointsTheWayTheRowsAreSorted) {
  const DpiScale scale(96);
  const HeaderSortGlyph glyph(scale);
  const RECT item{0, 0, 80, 20};
  const RECT mark = glyph.Place(item);
  for (const bool ascending : {true, false}) {
    const HDC screen = GetDC(nullptr);
    const HDC dc = CreateCompatibleDC(screen);
    const HBITMAP picture = CreateCompatibleBitmap(screen, 80, 20);
    ReleaseDC(nullptr, screen);
    const HGDIOBJ old = SelectObject(dc, picture);
    FillRect(dc, &item, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    glyph.Paint(dc, item, ascending, RGB(110, 110, 110));
    const auto darkIn = [&](int y) {
      int count = 0;
      for (int x = 0; x < 80; ++x)
        count += GetPixel(dc, x, y) != RGB(255, 255, 255) ? 1 : 0;
      return count;
    };
    const int topRow = darkIn(mark.top);
    const int bottomRow = darkIn(mark.bottom - 1);
    EXPECT_EQ(darkIn(mark.top - 2), 0);
    if (ascending)
      EXPECT_LT(topRow, bottomRow);
    else
      EXPECT_GT(topRow, bottomRow);
    for (int x = 0; x < mark.left - 1; ++x)
      EXPECT_EQ(GetPixel(dc, x, (mark.top + mark.bottom) / 2), RGB(255, 255, 255)) << x;
    SelectObject(dc, old);
    DeleteObject(picture);
    DeleteDC(dc);
  }
}

}  // namespace
}  // namespace halvane
