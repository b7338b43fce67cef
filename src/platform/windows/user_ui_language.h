#pragma once
#include "text/ui_language.h"

namespace halvane {

// The language of the user's Windows interface: Chinese for any Chinese, English otherwise.
UiLanguage UserUiLanguage();

// The language a Windows program speaks: the one LANGUAGE, LC_ALL, LC_MESSAGES or LANG name
// where one is set (as a POSIX shell, MSYS2 or Wine hands them on), else UserUiLanguage.
UiLanguage WindowsProgramLanguage();

}  // namespace halvane
