/*
 * Escapes text into a non-wrapping paragraph, so tooltips show it literally.
 */
#include "ui/qt/plain_tool_tip.h"

namespace halvane {

QString PlainToolTip(const QString& text) {
  return QStringLiteral("<p style='white-space:pre'>") + text.toHtmlEscaped() +
         QStringLiteral("</p>");
}

}  // namespace halvane
