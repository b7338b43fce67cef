#include "ui/win32/pm_tree_menu.h"

#include "app/remote_texts.h"
#include "platform/windows/wide_text.h"
#include "snapshot/ui_text.h"
#include "view/row_menu_texts.h"

namespace halvane {

namespace {

// The close item's caption: its key while it is enabled, else why it is not.
std::wstring CloseCaption(const RowMenuState& state) {
  const char* after =
      state.NCloseConn ? kCloseConnectionKeyText : Tr(CloseBlockText(state.closeBlock));
  return Utf8ToWide(std::string(Tr(kCloseConnectionCaption)) + "\t" + after);
}

// The items that act on this machine's processes and files, by their captions.
struct LocalItem {
  PmTreeMenu::ItemId id;
  const char* caption;
};
constexpr LocalItem kEndProcItem{PmTreeMenu::NEndProc, "结束进程(&E)"};
constexpr LocalItem kLocateItem{PmTreeMenu::NLocate, "定位文件"};
constexpr LocalItem kPropertyItem{PmTreeMenu::NProperty, "属性(&R)"};

// The caption of such an item; for a remote host's rows with why it is not offered after it.
std::wstring LocalItemCaption(const LocalItem& item, bool remoteRows) {
  std::string caption = Tr(item.caption);
  if (remoteRows)
    caption += std::string("\t") + Tr(kRemoteRowCommandNote);
  return Utf8ToWide(caption);
}

}  // namespace

PmTreeMenu::PmTreeMenu() : menu_(CreatePopupMenu()) {
  AppendMenuW(menu_, MF_STRING, NProcInfo, Utf8ToWide(Tr("进程信息")).c_str());
  AppendMenuW(menu_, MF_SEPARATOR, 0, nullptr);  // N1
  AppendMenuW(menu_, MF_STRING, NEndProc, LocalItemCaption(kEndProcItem, false).c_str());
  AppendMenuW(menu_, MF_STRING, NCloseConn, CloseCaption(RowMenuState{}).c_str());
  AppendMenuW(menu_, MF_SEPARATOR, 0, nullptr);  // N3
  AppendMenuW(menu_, MF_STRING, NCopy, Utf8ToWide(Tr("拷贝到剪贴板")).c_str());
  AppendMenuW(menu_, MF_STRING, NLocate, LocalItemCaption(kLocateItem, false).c_str());
  AppendMenuW(menu_, MF_STRING, NProperty, LocalItemCaption(kPropertyItem, false).c_str());
}

PmTreeMenu::~PmTreeMenu() {
  DestroyMenu(menu_);
}

void PmTreeMenu::ApplyState(const RowMenuState& state) {
  const auto set = [this](UINT item, bool enabled) {
    EnableMenuItem(menu_, item, MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED));
  };
  for (const LocalItem& item : {kEndProcItem, kLocateItem, kPropertyItem})
    ModifyMenuW(menu_, item.id, MF_BYCOMMAND | MF_STRING, item.id,
                LocalItemCaption(item, state.remoteRows).c_str());
  set(NProcInfo, state.NProcInfo);
  set(NEndProc, state.NEndProc);
  set(NCopy, state.CopyEnabled());
  set(NLocate, state.NLocate);
  set(NProperty, state.NProperty);
  ModifyMenuW(menu_, NCloseConn, MF_BYCOMMAND | MF_STRING, NCloseConn, CloseCaption(state).c_str());
  set(NCloseConn, state.NCloseConn);
}

void PmTreeMenu::PopUp(const RowMenuState& state, POINT screen, HWND owner) {
  ApplyState(state);
  // The owner must be in the foreground for the menu to close when the user clicks elsewhere.
  SetForegroundWindow(owner);
  TrackPopupMenuEx(menu_, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RIGHTBUTTON, screen.x, screen.y, owner,
                   nullptr);
  PostMessageW(owner, WM_NULL, 0, 0);
}

bool PmTreeMenu::Enabled(ItemId item) const {
  const UINT state = GetMenuState(menu_, item, MF_BYCOMMAND);
  return state != static_cast<UINT>(-1) && !(state & (MF_GRAYED | MF_DISABLED));
}

std::wstring PmTreeMenu::Caption(ItemId item) const {
  wchar_t text[256] = {};
  GetMenuStringW(menu_, item, text, static_cast<int>(std::size(text)), MF_BYCOMMAND);
  return text;
}

}  // namespace halvane
