#pragma once
#include <windows.h>

#include <string>

#include "view/row_menu.h"

namespace halvane {

// PmTree, the per-row menu: its eight items in order. The enabled state of five of them follows
// the last menu preparation; a chosen item reaches the owner window as WM_COMMAND with its ID.
// A Win32 menu item has no tooltip: the disabled close item says why after its caption, where
// the enabled one shows its key.
class PmTreeMenu {
 public:
  enum ItemId : UINT {
    NProcInfo = 40001,
    NEndProc = 40002,
    NCopy = 40003,
    NLocate = 40004,
    NProperty = 40005,
    NCloseConn = 40006,
  };

  PmTreeMenu();
  ~PmTreeMenu();
  PmTreeMenu(const PmTreeMenu&) = delete;
  PmTreeMenu& operator=(const PmTreeMenu&) = delete;

  void ApplyState(const RowMenuState& state);
  // Applies the state and shows the menu at a screen position until the user chooses or leaves.
  void PopUp(const RowMenuState& state, POINT screen, HWND owner);
  bool Enabled(ItemId item) const;
  std::wstring Caption(ItemId item) const;
  HMENU Handle() const { return menu_; }

 private:
  HMENU menu_;
};

}  // namespace halvane
