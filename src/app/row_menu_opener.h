#pragma once
#include "app/app_services.h"
#include "view/connection_view_model.h"
#include "view/row_menu.h"

namespace halvane {

// The row menu as the pointer or the menu key opens it over the connection view: it decides
// whether the menu shows and what it offers for the row it opens on.
class RowMenuOpener {
 public:
  RowMenuOpener(ConnectionViewModel& view, IAppServices& services, bool remoteRows);

  bool ForRow(ListRow* row);  // a right click on the row; true: pop Menu() up at the pointer
  bool ForClick(int column);  // a left click on the focused row's column; true: the same
  // The menu key: prepares the menu for the focused row; the row it pops up below, or null.
  ListRow* ForMenuKey();
  const RowMenu& Menu() const { return menu_; }

 private:
  ConnectionViewModel& view_;
  IAppServices& services_;
  RowMenu menu_;
};

}  // namespace halvane
