#include "ui/qt/link_bar.h"

#include <QHBoxLayout>

#include "app/main_window_layout.h"
#include "app/remote_texts.h"
#include "ui/qt/window_style.h"

namespace halvane {

LinkBar::LinkBar(QWidget* parent) : QWidget(parent) {
  setFixedHeight(kLinkBarHeight);
  UsePanelColours(this);
  LabLinkNote = new QLabel(this);
  LabLinkNote->setTextFormat(Qt::PlainText);
  LabLinkNote->setFont(WindowFont(kWindowFontPixels, true));
  BTNReconnect = new QToolButton(this);
  BTNReconnect->setText(QString::fromUtf8(kReconnectCaption));
  BTNReconnect->setFont(WindowFont(kWindowFontPixels));
  BTNReconnect->setFixedHeight(kReconnectButtonHeight);
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(kSentenceLeft, 0, kSentenceLeft, 0);
  layout->addWidget(LabLinkNote, 0, Qt::AlignVCenter);
  layout->addWidget(BTNReconnect, 0, Qt::AlignVCenter);
  layout->addStretch(1);
  hide();
}

void LinkBar::ShowNote(const QString& text, bool offerReconnect) {
  LabLinkNote->setText(text);
  BTNReconnect->setVisible(offerReconnect);
  setVisible(!text.isEmpty());
}

}  // namespace halvane
