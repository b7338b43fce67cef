#pragma once
#include <QLabel>
#include <QWidget>

#include "ui/qt/filter_box.h"
#include "ui/qt/glyph_button.h"
#include "ui/qt/options_menu.h"

namespace halvane {

// PTop: the counter sentence packed from the left, the options menu and the three link buttons
// at the right.
class TopPanel : public QWidget {
  Q_OBJECT
 public:
  explicit TopPanel(QWidget* parent = nullptr);

  QLabel* Label1;
  QLabel* LabAppCount;
  QLabel* Label3;
  QLabel* LabNetCount;
  QLabel* Label5;
  QLabel* LabFilterCount;  // hidden while no filter is active
  QLabel* LabAccessNote;   // hidden while the program sees every account's processes
  FilterBox* EFilter;
  OptionsMenuButton* BTNOptions;
  GlyphButton* BTNHelp;
  GlyphButton* BTNUpdate;
  GlyphButton* BTNHomePage;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void PlaceFilterBox();
};

}  // namespace halvane
