#pragma once
#include "app/details_dialog_surface.h"
#include "app/layout_rect.h"

namespace halvane {

// The process details dialog's controls on its one panel, contentPanel, which fills the client area
// (DetailsDialogController::kClientWidth x kClientHeight).
inline constexpr int kDetailsPictureSize = 32;  // IconPicture and its picture
inline constexpr LayoutRect kIconPicturePlace{16, 16, kDetailsPictureSize, kDetailsPictureSize};
inline constexpr LayoutRect kShape1Place{8, 114, 409, 1};
inline constexpr LayoutRect kPathCaptionPlace{10, 121, 54, 14};
inline constexpr LayoutRect kProgramPathPlace{8, 140, 409, 20};
inline constexpr LayoutRect kLocateLinkPlace{12, 179, 48, 14};
inline constexpr LayoutRect kShape2Place{8, 198, 409, 1};
inline constexpr LayoutRect kOkButtonPlace{321, 202, 97, 26};

inline constexpr const char* kPathCaption = "文件路径: ";
inline constexpr const char* kLocateCaption = "定位文件";
inline constexpr const char* kOkCaption = "确定";

// The owner's further details: a toggle left of okButton opens a part below the original ones, a
// line a detail: its caption, then its text in a read-only field.
inline constexpr LayoutRect kMoreTogglePlace{12, 208, 120, 16};
inline constexpr const char* kMoreClosedCaption = "更多信息 ▸";
inline constexpr const char* kMoreOpenCaption = "更多信息 ▾";
// The part below contentPanel, for `lines` details; the places of a line's caption and text in it.
// `captionWidth` is the widest caption's text: the captions' column widens to it.
inline constexpr int kMoreCaptionWidth = 72;
LayoutRect MoreDetailsPartPlace(int lines);
LayoutRect MoreDetailCaptionPlace(int line, int captionWidth = kMoreCaptionWidth);
LayoutRect MoreDetailTextPlace(int line, int captionWidth = kMoreCaptionWidth);
// The dialog's client height with the part open for `lines` details.
int DetailsHeightWithMore(int lines);

// The labels the main window fills are as large as their texts: their top-left corners, the
// size left empty.
LayoutRect DetailsLabelCorner(DetailsLabel label);

// The dialog, `width` x `height`, centred on its owner and kept inside the work area.
LayoutRect DialogPlace(const LayoutRect& owner, const LayoutRect& workArea, int width, int height);

}  // namespace halvane
