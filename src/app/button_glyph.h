#pragma once

namespace halvane {

// The pictures drawn before the captions of the glyph buttons.
enum class ButtonGlyph { QuestionMark, DownArrow, Globe, CircularArrow, StopPlate };

}  // namespace halvane
