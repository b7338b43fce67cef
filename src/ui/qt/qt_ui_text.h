#pragma once
#include <QCoreApplication>
#include <QString>

namespace halvane {

// A text of the Qt window itself, written in Chinese, in the language of the translator the
// program installed (translations/halvane_en.ts, made into halvane_en.qm by the build).
inline QString UiText(const char* chinese) {
  return QCoreApplication::translate("Halvane", chinese);
}

}  // namespace halvane
