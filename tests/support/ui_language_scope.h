#pragma once
#include "text/ui_text.h"

namespace halvane {

// Speaks `language` while it lives, then the language before it again.
class UiLanguageScope {
 public:
  explicit UiLanguageScope(UiLanguage language) : before_(CurrentUiLanguage()) {
    SetUiLanguage(language);
  }
  ~UiLanguageScope() { SetUiLanguage(before_); }
  UiLanguageScope(const UiLanguageScope&) = delete;
  UiLanguageScope& operator=(const UiLanguageScope&) = delete;

 private:
  UiLanguage before_;
};

}  // namespace halvane
