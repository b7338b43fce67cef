#pragma once
#include <QLabel>
#include <QWidget>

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
  OptionsMenuButton* optionsButton;
  GlyphButton* helpButton;
  GlyphButton* updateButton;
  GlyphButton* homePageButton;
};

}  // namespace halvane
