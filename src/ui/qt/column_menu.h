#pragma once
#include <QMenu>

#include "app/main_window_controller.h"

namespace halvane {

// The header's menu: a checkable item for each column the user may show or hide, checked while
// it is shown; choosing one goes to the form.
class ColumnMenu : public QMenu {
  Q_OBJECT
 public:
  ColumnMenu(MainWindowController& form, QWidget* parent = nullptr);
};

}  // namespace halvane
