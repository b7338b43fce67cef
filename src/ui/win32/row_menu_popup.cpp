#include "ui/win32/row_menu_popup.h"

#include "app/remote_texts.h"
#include "platform/windows/wide_text.h"
#include "text/ui_text.h"
#include "view/row_menu_texts.h"

namespace halvane {

namespace {

// The close item's caption: its key while it is enabled, else why it is not.
std::wstring CloseCaption(const RowMenu& state) {
  const char* after =
      state.closeConnectionItem ? kCloseConnectionKeyText : Tr(CloseBlockText(state.closeBlock));
  return Utf8ToWide(std::string(Tr(kCloseConnectionCaption)) + "\t" + after);
}

// The items that act on this machine's processes and files, by their captions.
struct LocalItem {
  RowMenuPopup::ItemId id;
  const char* caption;
};
constexpr LocalItem kEndProcessLocal{RowMenuPopup::kEndProcessItem, "结束进程(&E)"};
constexpr LocalItem kLocateLocal{RowMenuPopup::kLocateItem, "定位文件"};
constexpr LocalItem kPropertiesLocal{RowMenuPopup::kPropertiesItem, "属性(&R)"};

// The caption of such an item; for a remote host's rows with why it is not offered after it.
std::wstring LocalItemCaption(const LocalItem& item, bool remoteRows) {
  std::string caption = Tr(item.caption);
  if (remoteRows)
    caption += std::string("\t") + Tr(kRemoteRowCommandNote);
  return Utf8ToWide(caption);
}

}  // namespace

RowMenuPopup::RowMenuPopup() : menu_(CreatePopupMenu()) {
  AppendMenuW(menu_, MF_STRING, kDetailsItem, Utf8ToWide(Tr("进程信息")).c_str());
  AppendMenuW(menu_, MF_SEPARATOR, 0, nullptr);  // separator1
  AppendMenuW(menu_, MF_STRING, kEndProcessItem, LocalItemCaption(kEndProcessLocal, false).c_str());
  AppendMenuW(menu_, MF_STRING, kCloseConnectionItem, CloseCaption(RowMenu{}).c_str());
  AppendMenuW(menu_, MF_SEPARATOR, 0, nullptr);  // separator3
  AppendMenuW(menu_, MF_STRING, kCopyItem, Utf8ToWide(Tr("拷贝到剪贴板")).c_str());
  AppendMenuW(menu_, MF_STRING, kLocateItem, LocalItemCaption(kLocateLocal, false).c_str());
  AppendMenuW(menu_, MF_STRING, kPropertiesItem, LocalItemCaption(kPropertiesLocal, false).c_str());
}

RowMenuPopup::~RowMenuPopup() {
  DestroyMenu(menu_);
}

void RowMenuPopup::ApplyState(const RowMenu& state) {
  const auto set = [this](UINT item, bool enabled) {
    EnableMenuItem(menu_, item, MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED));
  };
  for (const LocalItem& item : {kEndProcessLocal, kLocateLocal, kPropertiesLocal})
    ModifyMenuW(menu_, item.id, MF_BYCOMMAND | MF_STRING, item.id,
                LocalItemCaption(item, state.remoteRows).c_str());
  set(kDetailsItem, state.detailsItem);
  set(kEndProcessItem, state.endProcessItem);
  set(kCopyItem, state.CopyEnabled());
  set(kLocateItem, state.locateItem);
  set(kPropertiesItem, state.propertiesItem);
  ModifyMenuW(menu_, kCloseConnectionItem, MF_BYCOMMAND | MF_STRING, kCloseConnectionItem,
              CloseCaption(state).c_str());
  set(kCloseConnectionItem, state.closeConnectionItem);
}

void RowMenuPopup::PopUp(const RowMenu& state, POINT screen, HWND owner) {
  ApplyState(state);
  // The owner must be in the foreground for the menu to close when the user clicks elsewhere.
  SetForegroundWindow(owner);
  TrackPopupMenuEx(menu_, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RIGHTBUTTON, screen.x, screen.y, owner,
                   nullptr);
  PostMessageW(owner, WM_NULL, 0, 0);
}

bool RowMenuPopup::Enabled(ItemId item) const {
  const UINT state = GetMenuState(menu_, item, MF_BYCOMMAND);
  return state != static_cast<UINT>(-1) && !(state & (MF_GRAYED | MF_DISABLED));
}

std::wstring RowMenuPopup::Caption(ItemId item) const {
  wchar_t text[256] = {};
  GetMenuStringW(menu_, item, text, static_cast<int>(std::size(text)), MF_BYCOMMAND);
  return text;
}

}  // namespace halvane
