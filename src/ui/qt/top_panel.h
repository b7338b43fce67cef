#pragma once
#include <QLabel>
#include <QWidget>

#include "ui/qt/filter_box.h"
#include "ui/qt/glyph_button.h"
#include "ui/qt/options_menu.h"

namespace halvane {

// topPanel: the counter sentence packed from the left, the options menu and the three link buttons
// at the right.
class TopPanel : public QWidget {
  Q_OBJECT
 public:
  explicit TopPanel(QWidget* parent = nullptr);

  QLabel* sentenceStart;
  QLabel* programCounter;
  QLabel* sentenceMiddle;
  QLabel* connectionCounter;
  QLabel* sentenceEnd;
  QLabel* filterCounter;  // hidden while no filter is active
  QLabel* accessNote;     // hidden while the program sees every account's processes
  FilterBox* filterBox;
  OptionsMenuButton* optionsButton;
  GlyphButton* helpButton;
  GlyphButton* updateButton;
  GlyphButton* homePageButton;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void PlaceFilterBox();
};

}  // namespace halvane
