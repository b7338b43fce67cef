#pragma once
#include "app/layout_rect.h"
#include "app/proc_info_surface.h"

namespace halvane {

// The process details dialog's controls on its one panel, Panel1, which fills the client area
// (TFormProcInfo::kClientWidth x kClientHeight).
inline constexpr int kProcInfoPictureSize = 32;  // Image1 and its picture
inline constexpr LayoutRect kImage1Place{16, 16, kProcInfoPictureSize, kProcInfoPictureSize};
inline constexpr LayoutRect kShape1Place{8, 114, 409, 1};
inline constexpr LayoutRect kLabel5Place{10, 121, 54, 14};
inline constexpr LayoutRect kEPathPlace{8, 140, 409, 20};
inline constexpr LayoutRect kLabLocatePlace{12, 179, 48, 14};
inline constexpr LayoutRect kShape2Place{8, 198, 409, 1};
inline constexpr LayoutRect kBTNOKPlace{321, 202, 97, 26};

inline constexpr const char* kLabel5Caption = "文件路径: ";
inline constexpr const char* kLabLocateCaption = "定位文件";
inline constexpr const char* kBTNOKCaption = "确定";

// The owner's further details: a toggle left of BTNOK opens a part below the original ones, a
// line a detail: its caption, then its text in a read-only field.
inline constexpr LayoutRect kMoreTogglePlace{12, 208, 120, 16};
inline constexpr const char* kMoreClosedCaption = "更多信息 ▸";
inline constexpr const char* kMoreOpenCaption = "更多信息 ▾";
// The part below Panel1, for `lines` details; the places of a line's caption and text in it.
LayoutRect MoreDetailsPartPlace(int lines);
LayoutRect MoreDetailCaptionPlace(int line);
LayoutRect MoreDetailTextPlace(int line);
// The dialog's client height with the part open for `lines` details.
int ProcInfoHeightWithMore(int lines);

// The labels the main window fills are as large as their texts: their top-left corners, the
// size left empty.
LayoutRect ProcInfoLabelCorner(ProcInfoLabel label);

// The dialog, `width` x `height`, centred on its owner and kept inside the work area.
LayoutRect DialogPlace(const LayoutRect& owner, const LayoutRect& workArea, int width, int height);

}  // namespace halvane
