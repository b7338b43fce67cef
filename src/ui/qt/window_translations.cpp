/*
 * For as long as an instance lives, switches the core's text language and installs the matching Qt
 * translators; the destructor removes them and restores the previous language.
 */
#include "ui/qt/window_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>

#include "app/window_language.h"
#include "text/ui_text.h"

namespace halvane {

WindowTranslations::WindowTranslations(UiLanguage language)
    : language_(language), before_(CurrentUiLanguage()) {
  SetUiLanguage(language);
  if (language == UiLanguage::English) {
    Install(own_, QStringLiteral(":/i18n/halvane_en.qm"));
  } else {
    Install(qt_, QLibraryInfo::path(QLibraryInfo::TranslationsPath) +
                     QStringLiteral("/qtbase_zh_CN.qm"));
  }
}

WindowTranslations::WindowTranslations(IProgramEnvironment& environment)
    : WindowTranslations(WindowLanguage(environment, LanguageOfProcessEnvironment())) {}

WindowTranslations::~WindowTranslations() {
  QCoreApplication::removeTranslator(&own_);
  QCoreApplication::removeTranslator(&qt_);
  SetUiLanguage(before_);
}

// A file that is missing (Qt's translations not installed) leaves those texts in English.
void WindowTranslations::Install(QTranslator& translator, const QString& file) {
  // A translator is installed only when its file loaded.
  if (translator.load(file))
    QCoreApplication::installTranslator(&translator);
}

}  // namespace halvane
