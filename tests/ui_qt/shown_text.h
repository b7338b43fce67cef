#pragma once
#include <QString>
#include <QTextDocument>

namespace halvane::testing_qt {

// What the user reads in a text that Qt shows in its automatic format, as a tooltip is shown:
// markup when the text looks like markup, else the text itself.
inline QString ReadAsQtShowsIt(const QString& text) {
  QTextDocument document;
  if (Qt::mightBeRichText(text))
    document.setHtml(text);
  else
    document.setPlainText(text);
  return document.toPlainText();
}

}  // namespace halvane::testing_qt
