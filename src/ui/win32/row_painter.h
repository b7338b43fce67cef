#pragma once
#include <windows.h>

#include "view/row_tint.h"

#include <commctrl.h>

#include <functional>
#include <string>
#include <vector>

#include "ui/win32/colour_scheme.h"
#include "ui/win32/dpi_scale.h"

namespace halvane {

// One visible cell of a row: the view's column index and where the cell lies.
struct CellPlace {
  int column;
  RECT rect;
};

// The fonts of the rows: the plain one, and the ones that mark what the last refresh did to a row
// where a high-contrast theme leaves no room for the tints.
struct RowFonts {
  HFONT normal;
  HFONT added;    // bold
  HFONT changed;  // underlined
  HFONT closed;   // italic
};

// Draws one row of the connection view in the active colour scheme: the rows' or the selection's
// background, each cell's text on one line, the program
// icon before the process name, the manage picture, and the grid lines in the colour of the
// active window's caption.
class RowPainter {
 public:
  RowPainter(const DpiScale& scale, const RowFonts& fonts, HBITMAP managePicture,
             SIZE managePictureSize)
      : scale_(scale),
        fonts_(fonts),
        managePicture_(managePicture),
        pictureSize_(managePictureSize) {}

  struct Row {
    RECT bounds;
    bool selected;
    RowTint tint;
    std::vector<CellPlace> cells;
    std::function<std::wstring(int column)> text;
    int iconIndex;     // into `icons`, -1 for none
    HIMAGELIST icons;  // may be null
    // What an empty cell says in grey about why it is empty; may be empty.
    std::function<std::wstring(int column)> hint = {};
  };
  void Paint(HDC dc, const Row& row) const;
  void Paint(HDC dc, const Row& row, const ColourScheme& scheme) const;
  // The font of a row's texts: with a high-contrast theme a tinted row's mark, else the plain one.
  HFONT FontFor(RowTint tint, bool highContrast) const;

 private:
  void PaintCell(HDC dc, const Row& row, const CellPlace& cell) const;
  void PaintGrid(HDC dc, const Row& row) const;

  DpiScale scale_;
  RowFonts fonts_;
  HBITMAP managePicture_;
  SIZE pictureSize_;
};

}  // namespace halvane
