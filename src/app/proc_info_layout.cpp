/*
 * Computes the places of the process details dialog: fixed label corners, a dialog position
 * centred on its owner and kept inside the work area, and the optional part below the fixed client
 * area that holds one line per further detail. Each detail line is kMoreLineHeight tall, and the
 * part's height and the dialog's total height grow by that much per line plus kMoreMargin.
 */
#include "app/proc_info_layout.h"

#include <algorithm>

#include "app/form_proc_info.h"

namespace halvane {

// Only left and top are set; Labcomp and any value not listed before it fall through to the last
// corner.
LayoutRect ProcInfoLabelCorner(ProcInfoLabel label) {
  switch (label) {
    case ProcInfoLabel::LabExe:
      return {80, 16};
    case ProcInfoLabel::LabExeDes:
      return {80, 45};
    case ProcInfoLabel::LabPID:
      return {80, 69};
    case ProcInfoLabel::Labcomp:
      break;
  }
  return {80, 91};
}

namespace {

// The start of a length centred on `around`, kept within `area` while it fits.
int CentredStart(int aroundStart, int aroundLength, int areaStart, int areaEnd, int length) {
  // The upper bound never drops below areaStart, so a dialog wider than the area starts at the
  // area's edge. For example, with owner left 100, width 400, dialog width 200 and area 0..1000:
  // 100 + 100 = 200, clamped to [0, 800], gives 200.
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
constexpr int kMoreCaptionWidth = 72;
constexpr int kMoreMargin = 8;
}  // namespace

// The part starts where the fixed client area ends; for 3 lines its height is 3 * 24 + 8 = 80.
LayoutRect MoreDetailsPartPlace(int lines) {
  return {0, TFormProcInfo::kClientHeight, TFormProcInfo::kClientWidth,
          ProcInfoHeightWithMore(lines) - TFormProcInfo::kClientHeight};
}

LayoutRect MoreDetailCaptionPlace(int line) {
  return {kMoreMargin + 2, line * kMoreLineHeight + 3, kMoreCaptionWidth, 14};
}

LayoutRect MoreDetailTextPlace(int line) {
  // Here left = 8 + 2 + 72 + 4 = 86, and the text field ends kMoreMargin short of the client
  // width.
  const int left = kMoreMargin + 2 + kMoreCaptionWidth + 4;
  return {left, line * kMoreLineHeight, TFormProcInfo::kClientWidth - kMoreMargin - left, 20};
}

int ProcInfoHeightWithMore(int lines) {
  return TFormProcInfo::kClientHeight + lines * kMoreLineHeight + kMoreMargin;
}

}  // namespace halvane
