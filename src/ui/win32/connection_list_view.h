#pragma once
#include <windows.h>

#include <commctrl.h>

#include <map>
#include <optional>
#include <string>

#include "app/main_window_controller.h"
#include "ui/win32/column_map.h"
#include "ui/win32/dpi_scale.h"
#include "ui/win32/header_sort_glyph.h"
#include "ui/win32/row_menu_popup.h"
#include "ui/win32/row_painter.h"
#include "ui/win32/shell_icons.h"
#include "ui/win32/window_fonts.h"
#include "view/connection_view_input.h"

namespace halvane {

// connectionView: the connection list, an owner-data list view. It holds no texts: it asks the form
// for every cell (LVN_GETDISPINFO and its own painting), draws each row itself, and hands the
// user's clicks, menu requests and typed characters through the view's input logic to the
// form's handlers. It draws with its window's fonts at its window's scale (both outlive it).
class ConnectionListView {
 public:
  // Sent to the parent before Delete ends the focused row's process: nonzero when the parent
  // told the user why that process cannot be ended, and the key goes no further.
  static constexpr UINT kExplainEndProcess = WM_APP + 2;

  ConnectionListView(MainWindowController& form, const SystemImageListStore& smallImages,
                     RowMenuPopup& menu, const WindowFonts& fonts, const DpiScale& scale);
  ~ConnectionListView();
  ConnectionListView(const ConnectionListView&) = delete;
  ConnectionListView& operator=(const ConnectionListView&) = delete;

  HWND Create(HWND parent, int controlId);
  HWND Handle() const { return list_; }

  // The model's rows, order, selection or focus changed: show them.
  void SyncFromModel();
  void SetColumnVisible(int column, bool visible);
  // The width the user gave the column, in design pixels; kept for when it is shown.
  void SetColumnWidth(int column, int width);
  // The active colour scheme changed.
  void FollowColourChange();
  // The window's scale changed and its fonts were made anew: the fonts, the row height, the
  // header, the pictures and the column widths follow.
  void Rescale();
  void PopUpColumnMenu();
  static std::optional<ViewKey> CommandKeyOf(UINT virtualKey);
  static int SortKeyNumber(UINT virtualKey);
  int ShownColumn(int position) const { return columns_.ColumnAt(position); }

  // WM_NOTIFY from the list view, sent to its parent. Sets `handled` when it answered.
  LRESULT OnNotify(NMHDR* header, bool& handled);
  // WM_CONTEXTMENU from the menu key (a mouse menu opens on the right button's release).
  void OnContextMenu(LPARAM position);

 private:
  static LRESULT CALLBACK ListProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                   UINT_PTR id, DWORD_PTR self);
  static LRESULT CALLBACK HeaderProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                     UINT_PTR id, DWORD_PTR self);
  LRESULT OnListMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, bool& handled);
  LRESULT OnHeaderMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, bool& handled);

  void InsertColumn(int position, int column);
  // The column's width in design pixels: the one the user gave, else the column table's.
  int DesignWidth(int column) const;
  void RenderManagePicture();
  void SetRowHeight(int height);
  int MeasuredRowHeight();
  void ShowSortGlyph();
  // NM_CUSTOMDRAW from the header: the captions' colour and the sort mark.
  LRESULT PaintHeader(const NMCUSTOMDRAW& draw) const;
  ListRow* RowAt(int index) const;
  int ItemOf(const ListRow* row) const;
  // A cell's text as the rows and tooltips show it: VisibleText of the form's text.
  std::wstring ShownText(ListRow* row, int column);
  int ColumnAtClientX(int x) const;
  // The column of the caption at a point of the header, -1 beside the captions; -1 on a
  // divider too unless `dividerIsCaption`.
  int HeaderColumnAt(LPARAM headerPoint, bool dividerIsCaption) const;
  void TakeSelectionFromControl();
  void SelectFirstRowIfNone();
  void ShowMenuIfAsked(bool show, POINT screen);
  LRESULT PaintRow(NMLVCUSTOMDRAW* draw);
  void FillDisplayInfo(NMLVDISPINFOW* info);
  void FillInfoTip(NMLVGETINFOTIPW* tip);
  void LeftClickInRows();
  void CharTyped(wchar_t unit);

  MainWindowController& controller_;
  const SystemImageListStore& smallImages_;
  RowMenuPopup& menu_;
  const WindowFonts& fonts_;
  const DpiScale& scale_;
  SIZE pictureSize_{};
  HBITMAP managePicture_ = nullptr;
  RowPainter painter_;
  HeaderSortGlyph sortGlyph_;
  HWND list_ = nullptr;
  HWND header_ = nullptr;
  HIMAGELIST rowHeightImages_ = nullptr;
  ColumnMap columns_;
  std::map<int, int> widths_;  // widths the user gave, by column, in design pixels
  ConnectionViewInput input_;
  wchar_t highSurrogate_ = 0;
  bool syncing_ = false;
};

}  // namespace halvane
