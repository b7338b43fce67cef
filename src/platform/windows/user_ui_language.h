#pragma once
#include "snapshot/ui_language.h"

namespace halvane {

// The language of the user's Windows interface: Chinese for any Chinese, English otherwise.
UiLanguage UserUiLanguage();

}  // namespace halvane
