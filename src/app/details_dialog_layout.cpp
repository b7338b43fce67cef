/*
 * Computes where the details dialog's controls and the dialog itself go. It gives fixed corners
 * for the labels, centres the dialog on its owner within the work area, and places the lines of
 * the part for more details.
 */
#include "app/details_dialog_layout.h"

#include <algorithm>

#include "app/details_dialog_controller.h"

namespace halvane {

LayoutRect DetailsLabelCorner(DetailsLabel label) {
  // CompanyName and any value outside the enum fall through to the last corner.
  switch (label) {
    case DetailsLabel::ProgramName:
      return {80, 16};
    case DetailsLabel::ProgramDescription:
      return {80, 45};
    case DetailsLabel::ProcessId:
      return {80, 69};
    case DetailsLabel::CompanyName:
      break;
  }
  return {80, 91};
}

namespace {

// The start of a length centred on `around`, kept within `area` while it fits.
int CentredStart(int aroundStart, int aroundLength, int areaStart, int areaEnd, int length) {
  // For example, with owner left 100, owner width 800, an area from 0 to 1920 and a length of 425,
  // the start is 100+187=287. The outer max keeps the upper bound at least areaStart, so a dialog
  // wider than the area starts at areaStart.
  return std::clamp(aroundStart + (aroundLength - length) / 2, areaStart,
                    std::max(areaStart, areaEnd - length));
}

}  // namespace

LayoutRect DialogPlace(const LayoutRect& owner, const LayoutRect& workArea, int width, int height) {
  return {CentredStart(owner.left, owner.width, workArea.left, workArea.Right(), width),
          CentredStart(owner.top, owner.height, workArea.top, workArea.Bottom(), height), width,
          height};
}

namespace {
constexpr int kMoreLineHeight = 24;
constexpr int kMoreMargin = 8;
}  // namespace

// The part starts right under contentPanel. For 3 lines, the client height is 237+72+8=317, and
// the part is 80 high.
LayoutRect MoreDetailsPartPlace(int lines) {
  return {0, DetailsDialogController::kClientHeight, DetailsDialogController::kClientWidth,
          DetailsHeightWithMore(lines) - DetailsDialogController::kClientHeight};
}

LayoutRect MoreDetailCaptionPlace(int line, int captionWidth) {
  // Captions sit 3 pixels below their 20-high text field. The column never narrows below
  // kMoreCaptionWidth.
  return {kMoreMargin + 2, line * kMoreLineHeight + 3, std::max(captionWidth, kMoreCaptionWidth),
          14};
}

LayoutRect MoreDetailTextPlace(int line, int captionWidth) {
  // With the default caption width, left is 8+2+72+4=86 and the field is 425-8-86=331 wide.
  const int left = kMoreMargin + 2 + std::max(captionWidth, kMoreCaptionWidth) + 4;
  return {left, line * kMoreLineHeight, DetailsDialogController::kClientWidth - kMoreMargin - left,
          20};
}

int DetailsHeightWithMore(int lines) {
  return DetailsDialogController::kClientHeight + lines * kMoreLineHeight + kMoreMargin;
}

}  // namespace halvane
