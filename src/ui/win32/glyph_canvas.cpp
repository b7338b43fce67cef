/*
 * Holds a 32-bit top-down DIB section selected into a memory DC and filled with a background
 * colour. Callers draw through Dc() or through FillRect, whose design coordinates At scales.
 * Greyed edits the pixels directly. TakeBitmap hands the bitmap over and ends the DC, after which
 * the destructor frees nothing.
 */
#include "ui/win32/glyph_canvas.h"

#include <cmath>

namespace halvane {

GlyphCanvas::GlyphCanvas(int width, int height, COLORREF background)
    : width_(width), height_(height) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = width;
  // A negative height makes row 0 the top row, so pixels_ runs from the top-left corner, row by
  // row.
  info.bmiHeader.biHeight = -height;  // top-down
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  dc_ = CreateCompatibleDC(nullptr);
  bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  pixels_ = static_cast<std::uint32_t*>(bits);
  // The DC's first bitmap is kept so it can be selected back in before the DC is deleted.
  oldBitmap_ = SelectObject(dc_, bitmap_);
  const HBRUSH brush = CreateSolidBrush(background);
  const RECT all{0, 0, width, height};
  ::FillRect(dc_, &all, brush);
  DeleteObject(brush);
}

GlyphCanvas::~GlyphCanvas() {
  if (dc_ != nullptr) {
    SelectObject(dc_, oldBitmap_);
    DeleteDC(dc_);
  }
  if (bitmap_ != nullptr)
    DeleteObject(bitmap_);
}

int GlyphCanvas::At(double design, int designSize) const {
  // Scales by the width alone, so x and y share one factor; At(9, 18) on a canvas 36 wide gives
  // 18.
  return static_cast<int>(std::lround(design * width_ / designSize));
}

void GlyphCanvas::Greyed(COLORREF keep) {
  // Flushes pending GDI drawing so that the pixels read below include it.
  GdiFlush();
  if (pixels_ == nullptr)
    return;
  // Built as 0x00RRGGBB, the order a 32-bit DIB pixel has when read as a uint32.
  const std::uint32_t kept = (GetRValue(keep) << 16) | (GetGValue(keep) << 8) | GetBValue(keep);
  for (int i = 0; i < width_ * height_; ++i) {
    const std::uint32_t pixel = pixels_[i] & 0xFFFFFF;
    if (pixel == kept)
      continue;
    const unsigned r = (pixel >> 16) & 0xFF, g = (pixel >> 8) & 0xFF, b = pixel & 0xFF;
    // Weighted brightness, halved and lifted by 128: white stays 255, black becomes 128, pure red
    // (255, 0, 0) becomes 166.
    const unsigned grey = 128 + (r * 30 + g * 59 + b * 11) / 200;  // light: 128 to 255
    pixels_[i] = (grey << 16) | (grey << 8) | grey;
  }
}

HBITMAP GlyphCanvas::TakeBitmap() {
  GdiFlush();
  // After this, Dc() is null and the destructor deletes nothing; the caller owns the bitmap.
  SelectObject(dc_, oldBitmap_);
  DeleteDC(dc_);
  dc_ = nullptr;
  const HBITMAP taken = bitmap_;
  bitmap_ = nullptr;
  return taken;
}

void GlyphCanvas::FillRect(double left, double top, double right, double bottom, COLORREF fill,
                           int designSize) {
  const HBRUSH brush = CreateSolidBrush(fill);
  const RECT area{At(left, designSize), At(top, designSize), At(right, designSize),
                  At(bottom, designSize)};
  ::FillRect(dc_, &area, brush);
  DeleteObject(brush);
}

}  // namespace halvane
