/*
 * Paints one connection-list row by hand: the background, then each cell's icon, text or picture,
 * then the grid lines. Paint picks the background, text colour and font from the row's selection
 * and tint and from the colour scheme. PaintCell draws each visible cell with that font and
 * colour, and PaintGrid draws the lines last so they lie over the cells. Every GDI object selected
 * into the device context is put back before returning.
 */
#include "ui/win32/row_painter.h"

#include "ui/win32/colour_scheme.h"
#include "view/columns.h"
#include "view/view_geometry.h"

namespace halvane {
namespace {

constexpr int kProcessColumn = Index(Column::Process);

void Fill(HDC dc, const RECT& area, COLORREF colour) {
  SetBkColor(dc, colour);
  // ETO_OPAQUE with no text fills the rectangle with the background colour just set.
  ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &area, nullptr, 0, nullptr);
}

}  // namespace

void RowPainter::Paint(HDC dc, const Row& row) const {
  Paint(dc, row, ActiveScheme());
}

HFONT RowPainter::FontFor(RowTint tint, bool highContrast) const {
  if (!highContrast)
    return fonts_.normal;
  switch (tint) {
    case RowTint::Added:
      return fonts_.added;
    case RowTint::Changed:
      return fonts_.changed;
    case RowTint::Closed:
      return fonts_.closed;
    case RowTint::None:
      break;
  }
  return fonts_.normal;
}

void RowPainter::Paint(HDC dc, const Row& row, const ColourScheme& scheme) const {
  // A high-contrast theme's colours leave no room for the tints: the row's font marks it instead,
  // selected or not.
  const bool tinted = !row.selected && row.tint != RowTint::None && !scheme.highContrast;
  const TintColour background = TintBackground(row.tint);
  const TintColour text = TintText(row.tint);
  Fill(dc, row.bounds,
       row.selected ? scheme.selection
       : tinted     ? RGB(background.red, background.green, background.blue)
                    : scheme.rows);
  const HGDIOBJ oldFont = SelectObject(dc, FontFor(row.tint, scheme.highContrast));
  // The mode is transparent so the cell text does not repaint the background over the fill.
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, row.selected ? scheme.selectionText
                   : tinted     ? RGB(text.red, text.green, text.blue)
                                : scheme.rowText);
  for (const CellPlace& cell : row.cells)
    PaintCell(dc, row, cell);
  SelectObject(dc, oldFont);
  PaintGrid(dc, row);
}

void RowPainter::PaintCell(HDC dc, const Row& row, const CellPlace& cell) const {
  if (cell.column == kManageColumn) {
    const HDC pictureDc = CreateCompatibleDC(dc);
    const HGDIOBJ old = SelectObject(pictureDc, managePicture_);
    // The manage picture sits at a scaled offset from the cell's corner, and that cell gets no
    // text.
    BitBlt(dc, cell.rect.left + scale_(kManagePictureLeft),
           cell.rect.top + scale_(kManagePictureTop), pictureSize_.cx, pictureSize_.cy, pictureDc,
           0, 0, SRCCOPY);
    SelectObject(pictureDc, old);
    DeleteDC(pictureDc);
    return;
  }
  RECT textArea = cell.rect;
  textArea.left += scale_(kCellTextMargin);
  textArea.right -= scale_(kCellTextMargin);
  if (cell.column == kProcessColumn && row.icons != nullptr) {
    int width = 0;
    int height = 0;
    ImageList_GetIconSize(row.icons, &width, &height);
    const int left = cell.rect.left + scale_(kCellIconMargin);
    if (row.iconIndex >= 0) {
      // The icon is centred vertically: a cell from 0 to 20 with 16-pixel icons gives a top of 2.
      const int top = cell.rect.top + (cell.rect.bottom - cell.rect.top - height) / 2;
      ImageList_Draw(row.icons, row.iconIndex, dc, left, top, ILD_TRANSPARENT);
    }
    // The text starts after the icon's width and margin even when iconIndex is -1, so names line
    // up whether or not a row has an icon.
    textArea.left = left + width + scale_(kCellIconMargin);
  }
  std::wstring text = row.text(cell.column);
  const bool hint = text.empty() && row.hint;
  if (hint)
    text = row.hint(cell.column);
  if (text.empty() || textArea.right <= textArea.left)
    return;
  // A hint is grey, except on the selection's colour.
  const COLORREF textColour = GetTextColor(dc);
  if (hint && !row.selected)
    SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &textArea,
            DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
  // The colour is put back so the grey of a hint does not carry over to the next cell.
  SetTextColor(dc, textColour);
}

void RowPainter::PaintGrid(HDC dc, const Row& row) const {
  const HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_ACTIVECAPTION));
  const HGDIOBJ old = SelectObject(dc, pen);
  int right = row.bounds.left;
  for (const CellPlace& cell : row.cells) {
    // Each cell's line is drawn on its last pixel column, inside its own rectangle.
    MoveToEx(dc, cell.rect.right - 1, row.bounds.top, nullptr);
    LineTo(dc, cell.rect.right - 1, row.bounds.bottom);
    right = cell.rect.right;
  }
  MoveToEx(dc, row.bounds.left, row.bounds.bottom - 1, nullptr);
  // The bottom line runs only as far as the last cell, and with no cells it has no length.
  LineTo(dc, right, row.bounds.bottom - 1);
  SelectObject(dc, old);
  // The pen is made for each row and deleted once it is deselected.
  DeleteObject(pen);
}

}  // namespace halvane
