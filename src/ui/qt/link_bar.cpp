/*
 * Builds the link bar: a label and the reconnect button at the left of one row, with the bar
 * hidden at first. ShowNote sets the text, sets the button's visibility on its own, and shows the
 * bar only when the text is non-empty.
 */
#include "ui/qt/link_bar.h"
#include "text/ui_text.h"

#include <QHBoxLayout>

#include "app/main_window_layout.h"
#include "app/remote_texts.h"
#include "ui/qt/window_style.h"

namespace halvane {

LinkBar::LinkBar(QWidget* parent) : QWidget(parent) {
  setFixedHeight(kLinkBarHeight);
  UsePanelColours(this);
  linkNote = new QLabel(this);
  linkNote->setTextFormat(Qt::PlainText);
  linkNote->setFont(WindowFont(kWindowFontPixels, true));
  reconnectButton = new QToolButton(this);
  reconnectButton->setText(QString::fromUtf8(Tr(kReconnectCaption)));
  reconnectButton->setFont(WindowFont(kWindowFontPixels));
  reconnectButton->setFixedHeight(kReconnectButtonHeight);
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(kSentenceLeft, 0, kSentenceLeft, 0);
  layout->addWidget(linkNote, 0, Qt::AlignVCenter);
  layout->addWidget(reconnectButton, 0, Qt::AlignVCenter);
  layout->addStretch(1);
  // The bar stays hidden until ShowNote is called with text.
  hide();
}

void LinkBar::ShowNote(const QString& text, bool offerReconnect) {
  linkNote->setText(text);
  // Even while the bar shows, the button appears only when reconnecting is offered.
  reconnectButton->setVisible(offerReconnect);
  setVisible(!text.isEmpty());
}

}  // namespace halvane
