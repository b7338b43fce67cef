#pragma once
#include <QTranslator>

#include "app/app_services.h"
#include "text/ui_language.h"

namespace halvane {

// The window's language, chosen before anything of the window is made and kept until it goes:
// the core's texts (Tr), the Qt window's own texts (halvane_en.qm, made from
// translations/halvane_en.ts and compiled into the program) and Qt's own texts (the buttons of
// a message box: Qt's qtbase_zh_CN.qm in a Chinese window).
class WindowTranslations {
 public:
  explicit WindowTranslations(UiLanguage language);
  // The language the settings file or else the environment asks for.
  explicit WindowTranslations(IProgramEnvironment& environment);
  ~WindowTranslations();
  WindowTranslations(const WindowTranslations&) = delete;
  WindowTranslations& operator=(const WindowTranslations&) = delete;

  UiLanguage Language() const { return language_; }

 private:
  void Install(QTranslator& translator, const QString& file);

  UiLanguage language_;
  UiLanguage before_;  // spoken again when the window has gone
  QTranslator own_;
  QTranslator qt_;
};

}  // namespace halvane
