#pragma once
#include <QAction>
#include <QMenu>

#include "view/row_menu.h"

namespace halvane {

// PmTree, the per-row menu: its eight items in order. The row commands attach to the six
// command items; the enabled state of five of them follows the last menu preparation, and the
// close item, when disabled, says why in its tooltip.
class PmTreeMenu : public QMenu {
  Q_OBJECT
 public:
  explicit PmTreeMenu(QWidget* parent = nullptr);

  void ApplyState(const RowMenuState& state);
  // Applies the state and pops up at a screen position, without waiting for a choice.
  void PopUp(const RowMenuState& state, const QPoint& screenPosition);

  QAction* NProcInfo;
  QAction* N1;
  QAction* NEndProc;
  QAction* NCloseConn;
  QAction* N3;
  QAction* NCopy;
  QAction* NLocate;
  QAction* NProperty;
};

}  // namespace halvane
