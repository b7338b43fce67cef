#pragma once

namespace halvane {

// The connection view's sizes, in pixels at 96 dots per inch.
inline constexpr int kViewRowHeight = 22;
inline constexpr int kViewHeaderHeight = 20;

// A cell's text keeps this distance from the cell's sides.
inline constexpr int kCellTextMargin = 4;
// The process icon's distance from its cell's left side.
inline constexpr int kCellIconMargin = 2;

// The manage column's picture and its top-left corner in the cell.
inline constexpr int kManagePictureWidth = 19;
inline constexpr int kManagePictureHeight = 18;
inline constexpr int kManagePictureLeft = 12;
inline constexpr int kManagePictureTop = 3;

}  // namespace halvane
