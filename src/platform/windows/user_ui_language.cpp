/*
 * Picks the program's language: one named in the environment first, else the Windows interface
 * language, where any Chinese variant gives Chinese.
 */
#include "platform/windows/user_ui_language.h"

#include <windows.h>

namespace halvane {

UiLanguage UserUiLanguage() {
  return PRIMARYLANGID(GetUserDefaultUILanguage()) == LANG_CHINESE ? UiLanguage::Chinese
                                                                   : UiLanguage::English;
}

UiLanguage WindowsProgramLanguage() {
  return NamedLanguageOfProcessEnvironment().value_or(UserUiLanguage());
}

}  // namespace halvane
