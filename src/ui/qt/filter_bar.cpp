/*
 * Builds the filter bar's widgets and lays them out in one row: the filter box and its counter at
 * the left, a stretch, then the access note and the authorise button at the right. The note and
 * the button start hidden, and ShowAccessNote shows or hides them together. The counter also
 * starts hidden and is left for other code to fill and show.
 */
#include "ui/qt/filter_bar.h"

#include <QHBoxLayout>

#include "app/main_window_layout.h"
#include "text/ui_text.h"
#include "ui/qt/plain_tool_tip.h"
#include "ui/qt/window_style.h"

namespace halvane {

namespace {

// A plain-text label in the window font and the given text colour, hidden until its caller sets
// text and shows it.
QLabel* NoteLabel(QWidget* parent, const QColor& colour) {
  auto* label = new QLabel(parent);
  label->setTextFormat(Qt::PlainText);
  label->setFont(WindowFont());
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, colour);
  label->setPalette(palette);
  label->hide();
  return label;
}

}  // namespace

FilterBar::FilterBar(QWidget* parent) : QWidget(parent) {
  setFixedHeight(kFilterBarHeight);
  UsePanelColours(this);
  filterBox = new FilterBox(this);
  filterBox->setFixedSize(kFilterBoxBarWidth, kFilterBoxHeight);
  filterCounter = NoteLabel(this, kPanelTextColor);
  accessNote = NoteLabel(this, kAccessNoteColor);
  authoriseButton = new QPushButton(QString::fromUtf8(Tr(kAuthoriseCaption)), this);
  authoriseButton->setFont(WindowFont());
  authoriseButton->setFixedHeight(kFilterBoxHeight);
  authoriseButton->hide();

  auto* layout = new QHBoxLayout(this);
  // Equal top and bottom margins centre the box in the bar. For example, a 30-pixel bar and a
  // 22-pixel box give 4 pixels above and 4 below; an odd remainder is lost to integer division.
  const int vertical = (kFilterBarHeight - kFilterBoxHeight) / 2;
  layout->setContentsMargins(kSentenceLeft, vertical, kSentenceLeft, vertical);
  layout->setSpacing(kFilterBoxGap);
  layout->addWidget(filterBox, 0, Qt::AlignVCenter);
  layout->addWidget(filterCounter, 0, Qt::AlignVCenter);
  layout->addStretch(1);
  layout->addWidget(accessNote, 0, Qt::AlignVCenter);
  layout->addWidget(authoriseButton, 0, Qt::AlignVCenter);
}

void FilterBar::ShowAccessNote(const QString& note, const QString& explanation) {
  accessNote->setText(note);
  // An empty explanation clears the tooltip on both the note and the button.
  const QString tip = explanation.isEmpty() ? QString() : PlainToolTip(explanation);
  accessNote->setToolTip(tip);
  authoriseButton->setToolTip(tip);
  // The note and the button take one visibility, so this method never shows the button without its
  // note.
  accessNote->setVisible(!note.isEmpty());
  authoriseButton->setVisible(!note.isEmpty());
}

}  // namespace halvane
