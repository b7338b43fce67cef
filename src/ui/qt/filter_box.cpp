#include "ui/qt/filter_box.h"

#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QTextCharFormat>

#include "app/main_window_layout.h"
#include "text/ui_text.h"
#include "ui/qt/plain_tool_tip.h"
#include "ui/qt/window_style.h"

namespace halvane {
namespace {

// A byte offset into the UTF-8 form of `text`, as a position among its UTF-16 units.
int Utf16Position(const QString& text, std::size_t byteOffset) {
  const QByteArray utf8 = text.toUtf8();
  const auto bytes = static_cast<qsizetype>(std::min<std::size_t>(byteOffset, utf8.size()));
  return static_cast<int>(QString::fromUtf8(utf8.left(bytes)).size());
}

}  // namespace

FilterBox::FilterBox(QWidget* parent) : QLineEdit(parent) {
  setFont(WindowFont(kWindowFontPixels));
  setPlaceholderText(QString::fromUtf8(Tr(kFilterPlaceholder)));
  setClearButtonEnabled(true);
  // Fixed light colours, as the panel it stands on has, under any desktop palette.
  QPalette palette(kButtonFace, kPanelColor);
  palette.setColor(QPalette::Base, kPanelFieldColor);
  palette.setColor(QPalette::Text, kPanelTextColor);
  palette.setColor(QPalette::PlaceholderText, kPanelDisabledTextColor.darker(130));
  palette.setColor(QPalette::Highlight, kSelectionColor);
  palette.setColor(QPalette::HighlightedText, kSelectionTextColor);
  setPalette(palette);
}

// The red marks go through the input method's formats, which a line edit draws over its text
// without changing it.
void FilterBox::ShowProblems(const std::vector<FilterProblem>& problems) {
  QList<QInputMethodEvent::Attribute> marks;
  QStringList messages;
  QTextCharFormat red;
  red.setForeground(QColor(200, 0, 0));
  red.setFontUnderline(true);
  const QString shown = text();
  for (const FilterProblem& problem : problems) {
    const int from = Utf16Position(shown, problem.offset);
    const int to = Utf16Position(shown, problem.offset + problem.length);
    marks.append({QInputMethodEvent::TextFormat, from - cursorPosition(), to - from, red});
    messages.append(QString::fromStdString(problem.message));
  }
  QInputMethodEvent event(QString(), marks);
  QCoreApplication::sendEvent(this, &event);
  setToolTip(messages.isEmpty() ? QString() : PlainToolTip(messages.join(QStringLiteral("；"))));
}

void FilterBox::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape && !text().isEmpty()) {
    clear();
    event->accept();
    return;
  }
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter ||
      event->key() == Qt::Key_Down) {
    event->accept();
    emit DoneTyping();
    return;
  }
  QLineEdit::keyPressEvent(event);
}

}  // namespace halvane
