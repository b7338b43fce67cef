#pragma once
#include <QLabel>
#include <QToolButton>
#include <QWidget>

namespace halvane {

// PLink: below the top panel of a remote host's window, what became of the link and the offer
// to reconnect; hidden while the stream comes.
class LinkBar : public QWidget {
  Q_OBJECT
 public:
  explicit LinkBar(QWidget* parent = nullptr);

  // An empty text hides the bar.
  void ShowNote(const QString& text, bool offerReconnect);

  QLabel* linkNote;
  QToolButton* reconnectButton;
};

}  // namespace halvane
