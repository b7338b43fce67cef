#pragma once
#include <QCheckBox>
#include <QLabel>
#include <QWidget>

#include "app/window_surface.h"
#include "ui/qt/glyph_button.h"

namespace halvane {

// bottomPanel: the four option boxes and the two command buttons at fixed places from the left,
// then the mail link beyond the initial width.
class BottomPanel : public QWidget {
  Q_OBJECT
 public:
  explicit BottomPanel(QWidget* parent = nullptr);

  QCheckBox* Box(OptionBox box) const;

  QCheckBox* showLocalBox;
  QCheckBox* autoRefreshBox;
  QCheckBox* alwaysTopBox;
  GlyphButton* refreshButton;
  GlyphButton* endProcessButton;
  QCheckBox* showInfoBox;
  QLabel* emailLabel;
  QLabel* mailLink;

 protected:
  void resizeEvent(QResizeEvent* event) override;
};

}  // namespace halvane
