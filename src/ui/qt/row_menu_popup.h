#pragma once
#include <QAction>
#include <QMenu>

#include "view/row_menu.h"

namespace halvane {

// rowMenu, the per-row menu: its eight items in order. The row commands attach to the six
// command items; the enabled state of five of them follows the last menu preparation, and the
// close item, when disabled, says why in its tooltip.
class RowMenuPopup : public QMenu {
  Q_OBJECT
 public:
  explicit RowMenuPopup(QWidget* parent = nullptr);

  void ApplyState(const RowMenu& state);
  // Applies the state and pops up at a screen position, without waiting for a choice.
  void PopUp(const RowMenu& state, const QPoint& screenPosition);

  QAction* detailsItem;
  QAction* separator1;
  QAction* endProcessItem;
  QAction* closeConnectionItem;
  QAction* separator3;
  QAction* copyItem;
  QAction* locateItem;
  QAction* propertiesItem;
};

}  // namespace halvane
