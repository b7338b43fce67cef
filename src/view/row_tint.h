#pragma once
#include <cstdint>

#include "connlist/connection_row.h"

namespace halvane {

// How a row shows what the last refresh did to it: a new endpoint ("add") on green, a TCP
// state that changed ("md") on yellow, until the next refresh clears the mark; a closed row on
// red until the next refresh takes it away. Fixed light
// backgrounds with dark text, readable under a dark desktop palette too; a selected row keeps
// the selection's colours.
enum class RowTint { None, Added, Changed, Closed };

struct TintColour {
  std::uint8_t red, green, blue;
};
inline constexpr TintColour kAddedBackground{198, 239, 206};
inline constexpr TintColour kChangedBackground{255, 235, 156};
inline constexpr TintColour kTintedText{0, 0, 0};
// A closed row: red with greyed text, still 4.5:1 against its background.
inline constexpr TintColour kClosedBackground{255, 199, 206};
inline constexpr TintColour kClosedText{88, 88, 88};

// The colours of a tinted row (not for RowTint::None, which keeps the view's own).
TintColour TintBackground(RowTint tint);
TintColour TintText(RowTint tint);

// None while the option is off. A UDP row keeps its "add" for as long as it lives: it shows
// green only while the last refresh is the one that added it (`addedByLastMerge`).
RowTint TintOf(const ConnectionRow& rec, bool addedByLastMerge, bool highlight);

}  // namespace halvane
