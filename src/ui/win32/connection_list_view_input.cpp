// The connection view's input: clicks in the rows and on the header, the menu key, and typed
// characters for the incremental search.
#include "ui/win32/connection_list_view.h"

#include <windowsx.h>

#include <algorithm>
#include <optional>

#include "platform/windows/wide_text.h"
#include "text/ui_text.h"
#include "view/columns.h"
#include "view/view_geometry.h"

namespace halvane {
namespace {

constexpr int kMenuKeyOffset = 8;  // where the menu key's menu opens below the focused row

}  // namespace

void ConnectionListView::LeftClickInRows() {
  POINT at{};
  GetCursorPos(&at);
  ScreenToClient(list_, &at);
  const std::optional<int> clicked = input_.RowsLeftReleased(ColumnAtClientX(at.x));
  if (!clicked)
    return;
  bool show = false;
  controller_.HandleEvent([&] { show = controller_.MenuOpener().ForClick(*clicked); });
  POINT screen{};
  GetCursorPos(&screen);
  ShowMenuIfAsked(show, screen);
}

void ConnectionListView::OnContextMenu(LPARAM position) {
  ListRow* below = nullptr;
  controller_.HandleEvent([&] { below = controller_.MenuOpener().ForMenuKey(); });
  if (below == nullptr)
    return;
  POINT screen{GET_X_LPARAM(position), GET_Y_LPARAM(position)};
  if (screen.x == -1 && screen.y == -1) {
    RECT row{};
    ListView_GetItemRect(list_, ItemOf(below), &row, LVIR_BOUNDS);
    screen = POINT{row.left + scale_(kMenuKeyOffset), row.bottom};
    ClientToScreen(list_, &screen);
  }
  ShowMenuIfAsked(true, screen);
}

// Coming from the filter box with the Down key, Tab or a click on no row, the keyboard would
// have no row to act on: the first row is chosen, as a click on it would.
void ConnectionListView::SelectFirstRowIfNone() {
  if (ListView_GetItemCount(list_) == 0 || ListView_GetNextItem(list_, -1, LVNI_SELECTED) >= 0)
    return;
  ListView_SetItemState(list_, 0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  ListView_SetSelectionMark(list_, 0);
  ListView_EnsureVisible(list_, 0, FALSE);
}

// ---- Typed characters: the view's incremental search

void ConnectionListView::CharTyped(wchar_t unit) {
  std::wstring typed;
  if (unit >= 0xD800 && unit <= 0xDBFF) {
    highSurrogate_ = unit;  // the rest of the character comes with the next message
    return;
  }
  if (unit >= 0xDC00 && unit <= 0xDFFF && highSurrogate_ != 0)
    typed.push_back(highSurrogate_);
  highSurrogate_ = 0;
  typed.push_back(unit);
  const IncrementalSearch::Result result = input_.Typed(
      controller_.ViewModel(), WideToUtf8(typed), static_cast<std::int64_t>(GetTickCount64()),
      controller_.Texts().textNotEnabled, &controller_.Shown());
  if (result == IncrementalSearch::Result::NotFound) {
    MessageBeep(MB_OK);
    return;
  }
  SyncFromModel();
  if (const int focused = ItemOf(controller_.ViewModel().FocusedRow()); focused >= 0)
    ListView_EnsureVisible(list_, focused, FALSE);
}

// The view's command keys; none for any other key.
std::optional<ViewKey> ConnectionListView::CommandKeyOf(UINT virtualKey) {
  const bool control = (GetKeyState(VK_CONTROL) & 0x8000) != 0;
  switch (virtualKey) {
    case VK_F5:
      return ViewKey::Refresh;
    case 'C':
      return control ? std::optional(ViewKey::CopyReport) : std::nullopt;
    case 'F':
      return control ? std::optional(ViewKey::Filter) : std::nullopt;
    case VK_DELETE:
      return control ? ViewKey::CloseConnection : ViewKey::EndProcess;
    case VK_RETURN:
      return ViewKey::Details;
    default:
      return std::nullopt;
  }
}

// Ctrl+1 to Ctrl+9: the sortable column shown to sort by, as MainWindowController::OnSortKey
// counts them; 0 for any other key.
int ConnectionListView::SortKeyNumber(UINT virtualKey) {
  const bool control = (GetKeyState(VK_CONTROL) & 0x8000) != 0;
  return control && virtualKey >= '1' && virtualKey <= '9' ? static_cast<int>(virtualKey - '0') : 0;
}

// ---- Subclassed messages

LRESULT CALLBACK ConnectionListView::ListProc(HWND window, UINT message, WPARAM wParam,
                                              LPARAM lParam, UINT_PTR, DWORD_PTR self) {
  bool handled = false;
  const LRESULT result = reinterpret_cast<ConnectionListView*>(self)->OnListMessage(
      window, message, wParam, lParam, handled);
  return handled ? result : DefSubclassProc(window, message, wParam, lParam);
}

LRESULT CALLBACK ConnectionListView::HeaderProc(HWND window, UINT message, WPARAM wParam,
                                                LPARAM lParam, UINT_PTR, DWORD_PTR self) {
  bool handled = false;
  const LRESULT result = reinterpret_cast<ConnectionListView*>(self)->OnHeaderMessage(
      window, message, wParam, lParam, handled);
  return handled ? result : DefSubclassProc(window, message, wParam, lParam);
}

LRESULT ConnectionListView::OnListMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                          bool& handled) {
  switch (message) {
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN: {
      const POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      LVHITTESTINFO hit{};
      hit.pt = at;
      const bool onRow = ListView_HitTest(window, &hit) >= 0;
      input_.RowsPressed(message == WM_LBUTTONDOWN ? PointerButton::Left : PointerButton::Right,
                         ColumnAtClientX(at.x), onRow);
      return 0;
    }
    case WM_KEYUP:
      // The menu key opened the menu as it went down: its release makes no second one.
      handled = wParam == VK_APPS;
      return 0;
    case WM_KEYDOWN:
      if (wParam == VK_APPS) {
        // Not every system turns the menu key into WM_CONTEXTMENU for a list view.
        handled = true;
        OnContextMenu(static_cast<LPARAM>(-1));
        return 0;
      }
      if (const int number = SortKeyNumber(static_cast<UINT>(wParam)); number > 0) {
        handled = true;
        controller_.HandleEvent([&] { controller_.OnSortKey(number); });
        SyncFromModel();
        return 0;
      }
      if (const std::optional<ViewKey> key = CommandKeyOf(static_cast<UINT>(wParam))) {
        handled = true;
        if (key == ViewKey::EndProcess && SendMessageW(GetParent(list_), kExplainEndProcess, 0, 0))
          return 0;
        controller_.HandleEvent([&] { controller_.OnViewKey(*key); });
        SyncFromModel();
      }
      return 0;
    case WM_GETDLGCODE: {
      // The main window's dialog manager would take Enter for its default command: the list
      // wants it for the details of its row.
      const auto* key = reinterpret_cast<const MSG*>(lParam);
      if (key != nullptr && key->message == WM_KEYDOWN && key->wParam == VK_RETURN) {
        handled = true;
        return DefSubclassProc(window, message, wParam, lParam) | DLGC_WANTMESSAGE;
      }
      return 0;
    }
    case WM_SETFOCUS:
      handled = true;
      DefSubclassProc(window, message, wParam, lParam);
      SelectFirstRowIfNone();
      return 0;
    case WM_CHAR:
      if (wParam >= 0x20 && !(GetKeyState(VK_CONTROL) & 0x8000)) {
        handled = true;
        CharTyped(static_cast<wchar_t>(wParam));
      }
      return 0;
    case WM_NOTIFY: {
      const auto* note = reinterpret_cast<const NMHDR*>(lParam);
      if (note->hwndFrom != header_)
        return 0;
      if (note->code == NM_RCLICK) {
        handled = true;
        PopUpColumnMenu();
        return TRUE;
      }
      if (note->code == NM_CUSTOMDRAW) {
        handled = true;
        return PaintHeader(*reinterpret_cast<const NMCUSTOMDRAW*>(lParam));
      }
      const auto* item = reinterpret_cast<const NMHEADERW*>(lParam);
      if (note->code == HDN_ENDTRACKW && item->pitem != nullptr &&
          (item->pitem->mask & HDI_WIDTH) != 0) {
        const int column = columns_.ColumnAt(item->iItem);
        const int width = scale_.Unscaled(item->pitem->cxy);
        widths_[column] = width;
        controller_.Columns().Resized(column, width);
        return 0;
      }
      const bool fixed =
          ViewColumns()[static_cast<std::size_t>(std::max(0, columns_.ColumnAt(item->iItem)))]
              .fixedWidth;
      if ((note->code == HDN_BEGINTRACKW || note->code == HDN_DIVIDERDBLCLICKW) && fixed) {
        handled = true;
        return TRUE;  // the manage column keeps its width
      }
      return 0;
    }
    default:
      return 0;
  }
}

LRESULT ConnectionListView::OnHeaderMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                            bool& handled) {
  switch (message) {
    case HDM_LAYOUT: {
      handled = true;
      const LRESULT result = DefSubclassProc(window, message, wParam, lParam);
      auto* layout = reinterpret_cast<HDLAYOUT*>(lParam);
      const int height = scale_(kViewHeaderHeight);
      layout->pwpos->cy = height;
      layout->prc->top = layout->pwpos->y + height;
      return result;
    }
    case WM_LBUTTONDOWN:
      input_.HeaderPressed(HeaderColumnAt(lParam, /*dividerIsCaption=*/false));
      return 0;
    case WM_LBUTTONUP: {
      // Pressed on one caption and released over another: a click on no column. A click on one
      // caption comes as LVN_COLUMNCLICK.
      const std::optional<int> clicked =
          input_.HeaderReleased(HeaderColumnAt(lParam, /*dividerIsCaption=*/true));
      if (clicked == ConnectionViewModel::kNoColumn && GetCapture() == window) {
        handled = true;
        const LRESULT result = DefSubclassProc(window, message, wParam, lParam);
        controller_.HandleEvent(
            [&] { controller_.OnHeaderClicked(ConnectionViewModel::kNoColumn); });
        SyncFromModel();
        return result;
      }
      return 0;
    }
    default:
      return 0;
  }
}

// The header's menu: a checkable item for each column the user may show or hide.
void ConnectionListView::PopUpColumnMenu() {
  const HMENU menu = CreatePopupMenu();
  for (const ColumnInfo& info : ViewColumns()) {
    if (!info.choosable)
      continue;
    const bool shown = controller_.Columns().Visible(info.index);
    AppendMenuW(menu, MF_STRING | (shown ? MF_CHECKED : MF_UNCHECKED),
                static_cast<UINT_PTR>(info.index + 1), Utf8ToWide(Tr(info.caption)).c_str());
  }
  POINT screen{};
  GetCursorPos(&screen);
  const int chosen = static_cast<int>(TrackPopupMenuEx(
      menu, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RETURNCMD | TPM_NONOTIFY | TPM_RIGHTBUTTON, screen.x,
      screen.y, list_, nullptr));
  DestroyMenu(menu);
  if (chosen <= 0)
    return;
  const int column = chosen - 1;
  const bool shown = controller_.Columns().Visible(column);
  controller_.HandleEvent([&] { controller_.Columns().Choose(column, !shown); });
}

}  // namespace halvane
