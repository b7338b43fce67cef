#pragma once
#include <windows.h>

#include <string>

#include "view/row_menu.h"

namespace halvane {

// rowMenu, the per-row menu: its eight items in order. The enabled state of five of them follows
// the last menu preparation; a chosen item reaches the owner window as WM_COMMAND with its ID.
// A Win32 menu item has no tooltip: the disabled close item says why after its caption, where
// the enabled one shows its key.
class RowMenuPopup {
 public:
  enum ItemId : UINT {
    kDetailsItem = 40001,
    kEndProcessItem = 40002,
    kCopyItem = 40003,
    kLocateItem = 40004,
    kPropertiesItem = 40005,
    kCloseConnectionItem = 40006,
  };

  RowMenuPopup();
  ~RowMenuPopup();
  RowMenuPopup(const RowMenuPopup&) = delete;
  RowMenuPopup& operator=(const RowMenuPopup&) = delete;

  void ApplyState(const RowMenu& state);
  // Applies the state and shows the menu at a screen position until the user chooses or leaves.
  void PopUp(const RowMenu& state, POINT screen, HWND owner);
  bool Enabled(ItemId item) const;
  std::wstring Caption(ItemId item) const;
  HMENU Handle() const { return menu_; }

 private:
  HMENU menu_;
};

}  // namespace halvane
