/*
 * Drives an owner-data Win32 report list that shows the controller's shown rows. The control
 * stores no row data: OnNotify answers its requests for text, tooltips and painting from the
 * controller's models. ColumnMap translates between the control's column positions and the view's
 * column indexes, because only visible columns exist in the control. Selection flows both ways:
 * SyncFromModel pushes the view model's selected and focused rows into the control under the
 * syncing_ flag, and TakeSelectionFromControl reads them back on change notifications, skipping
 * those raised during a sync. Several methods do nothing until Create has made the control.
 */
#include "ui/win32/connection_list_view.h"

#include <windowsx.h>

#include <algorithm>

#include "platform/windows/wide_text.h"
#include "text/ui_text.h"
#include "ui/win32/colour_scheme.h"
#include "ui/win32/glyphs.h"
#include "view/columns.h"
#include "view/view_geometry.h"
#include "view/visible_text.h"

namespace halvane {
namespace {

// Identifies this view's subclass on both the list and its header; the destructor removes both by
// this id.
constexpr UINT_PTR kSubclassId = 1;
// Extra width, in design pixels scaled by scale_, that a cell needs beyond its text's measured
// width before the text counts as fitting.
constexpr int kTipMargin = 8;
#ifndef HDF_FIXEDWIDTH
// Defined here only where the SDK headers lack it; InsertColumn adds it to a header item's format.
constexpr int HDF_FIXEDWIDTH = 0x0100;
#endif

std::wstring Wide(const std::string& text) {
  return Utf8ToWide(text);
}

// A tooltip control strips '&' and ends a text at a tab unless told not to; a cell's tooltip
// shows a name exactly.
void KeepAmpersandsInTips(HWND tips) {
  if (tips != nullptr)
    SetWindowLongPtrW(tips, GWL_STYLE, GetWindowLongPtrW(tips, GWL_STYLE) | TTS_NOPREFIX);
}

}  // namespace

ConnectionListView::ConnectionListView(MainWindowController& form,
                                       const SystemImageListStore& smallImages, RowMenuPopup& menu,
                                       const WindowFonts& fonts, const DpiScale& scale)
    : controller_(form),
      smallImages_(smallImages),
      menu_(menu),
      fonts_(fonts),
      scale_(scale),
      painter_(scale, RowFonts{}, nullptr, SIZE{}),
      sortGlyph_(scale) {
  // The painter starts with empty fonts and no picture; this call makes the picture at the current
  // scale and replaces the painter with one that uses it.
  RenderManagePicture();
}

ConnectionListView::~ConnectionListView() {
  // Both subclasses carry this object as their data, so they are removed before the view goes.
  if (list_ != nullptr)
    RemoveWindowSubclass(list_, ListProc, kSubclassId);
  if (header_ != nullptr)
    RemoveWindowSubclass(header_, HeaderProc, kSubclassId);
  // The control only shares this image list (LVS_SHAREIMAGELISTS), so this view destroys it.
  if (rowHeightImages_ != nullptr)
    ImageList_Destroy(rowHeightImages_);
  DeleteObject(managePicture_);
}

// The manage picture at the scale, and the painter that draws it; the old picture goes.
void ConnectionListView::RenderManagePicture() {
  const HBITMAP previous = managePicture_;
  pictureSize_ = SIZE{scale_(kManagePictureWidth), scale_(kManagePictureHeight)};
  managePicture_ = MakeManagePicture(pictureSize_.cx, pictureSize_.cy);
  // The painter holds the picture's handle, so it is rebuilt before the previous picture is
  // deleted.
  painter_ = RowPainter(
      scale_, RowFonts{fonts_.Normal(), fonts_.Bold(), fonts_.Underlined(), fonts_.Italic()},
      managePicture_, pictureSize_);
  if (previous != nullptr)
    DeleteObject(previous);
}

void ConnectionListView::Rescale() {
  RenderManagePicture();
  // The sort mark is rebuilt at the new scale, like the manage picture.
  sortGlyph_ = HeaderSortGlyph(scale_);
  if (list_ == nullptr)
    return;
  // The list gives its header its own font: the header's comes after it.
  SendMessageW(list_, WM_SETFONT, reinterpret_cast<WPARAM>(fonts_.Normal()), FALSE);
  SendMessageW(header_, WM_SETFONT, reinterpret_cast<WPARAM>(fonts_.Header()), FALSE);
  for (int position = 0; position < columns_.Count(); ++position)
    ListView_SetColumnWidth(list_, position, scale_(DesignWidth(columns_.ColumnAt(position))));
  SetRowHeight(scale_(kViewRowHeight));
  // The header takes its new height (HDM_LAYOUT) as the list lays itself out again.
  SetWindowPos(list_, nullptr, 0, 0, 0, 0,
               SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  InvalidateRect(header_, nullptr, TRUE);
  InvalidateRect(list_, nullptr, TRUE);
}

int ConnectionListView::DesignWidth(int column) const {
  // A width set through SetColumnWidth takes precedence over the column table's default.
  const auto given = widths_.find(column);
  return given != widths_.end() ? given->second
                                : ViewColumns()[static_cast<std::size_t>(column)].width;
}

HWND ConnectionListView::Create(HWND parent, int controlId) {
  list_ =
      CreateWindowExW(WS_EX_CLIENTEDGE, WC_LISTVIEWW, L"connectionView",
                      WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_CLIPSIBLINGS | LVS_REPORT |
                          LVS_OWNERDATA | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_SHAREIMAGELISTS,
                      0, 0, 0, 0, parent, reinterpret_cast<HMENU>(INT_PTR{controlId}),
                      GetModuleHandleW(nullptr), nullptr);
  // On failure nothing else is set up and list_ stays null, so the checks on list_ elsewhere skip
  // their work.
  if (list_ == nullptr)
    return nullptr;
  // LVS_EX_INFOTIP makes the control ask for LVN_GETINFOTIPW, which FillInfoTip answers.
  ListView_SetExtendedListViewStyle(
      list_, LVS_EX_FULLROWSELECT | LVS_EX_DOUBLEBUFFER | LVS_EX_INFOTIP | LVS_EX_SUBITEMIMAGES);
  ListView_SetBkColor(list_, ActiveScheme().rows);
  KeepAmpersandsInTips(ListView_GetToolTips(list_));
  SendMessageW(list_, WM_SETFONT, reinterpret_cast<WPARAM>(fonts_.Normal()), FALSE);
  header_ = ListView_GetHeader(list_);
  SendMessageW(header_, WM_SETFONT, reinterpret_cast<WPARAM>(fonts_.Header()), FALSE);
  // ListProc and HeaderProc receive this view as their subclass data.
  SetWindowSubclass(list_, ListProc, kSubclassId, reinterpret_cast<DWORD_PTR>(this));
  SetWindowSubclass(header_, HeaderProc, kSubclassId, reinterpret_cast<DWORD_PTR>(this));
  // Columns are inserted in table order, but Show returns each one's place among those already
  // shown, so the control's order follows DisplayOrder.
  for (const ColumnInfo& info : ViewColumns()) {
    if (controller_.Columns().Visible(info.index))
      InsertColumn(columns_.Show(info.index), info.index);
  }
  SetRowHeight(scale_(kViewRowHeight));
  ShowSortGlyph();
  return list_;
}

void ConnectionListView::InsertColumn(int position, int column) {
  const ColumnInfo& info = ViewColumns()[static_cast<std::size_t>(column)];
  // The caption string must outlive ListView_InsertColumn, because pszText points into it.
  std::wstring caption = Wide(Tr(info.caption));
  LVCOLUMNW item{};
  item.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM;
  item.fmt = info.align == ColumnAlign::Center ? LVCFMT_CENTER : LVCFMT_LEFT;
  item.cx = scale_(DesignWidth(column));
  item.pszText = caption.data();
  item.iSubItem = column;
  ListView_InsertColumn(list_, position, &item);
  if (info.fixedWidth) {
    HDITEMW header{};
    header.mask = HDI_FORMAT;
    // The header item's current format is read first, so adding the flag keeps its alignment and
    // other bits.
    Header_GetItem(header_, position, &header);
    header.fmt |= HDF_FIXEDWIDTH;
    Header_SetItem(header_, position, &header);
  }
}

// The list view takes its row height from its small image list: a blank list sets it. The
// padding the control adds differs between versions, so the height is measured (on a row lent
// for it while the list has none) and corrected. The control shares the list
// (LVS_SHAREIMAGELISTS): this view alone destroys it, once the control has the next one.
void ConnectionListView::SetRowHeight(int height) {
  int imageHeight = height;
  for (int attempt = 0; attempt < 3; ++attempt) {
    const HIMAGELIST previous = rowHeightImages_;
    rowHeightImages_ = ImageList_Create(1, imageHeight, ILC_COLOR32, 0, 0);
    ListView_SetImageList(list_, rowHeightImages_, LVSIL_SMALL);
    if (previous != nullptr)
      ImageList_Destroy(previous);
    const int measured = MeasuredRowHeight();
    // A zero or negative measurement, such as when the row's rectangle cannot be read, stops the
    // loop instead of correcting from it.
    if (measured == height || measured <= 0)
      return;
    // Example: if 20 is wanted and the control measures 23, the next image is 17 high; at most
    // three attempts are made.
    imageHeight += height - measured;
    // An image list needs images at least one pixel high.
    if (imageHeight < 1)
      return;
  }
}

int ConnectionListView::MeasuredRowHeight() {
  const bool empty = ListView_GetItemCount(list_) == 0;
  // syncing_ makes TakeSelectionFromControl ignore the change notifications that the temporary
  // item count raises.
  syncing_ = true;
  if (empty)
    ListView_SetItemCountEx(list_, 1, LVSICF_NOSCROLL);
  RECT row{};
  ListView_GetItemRect(list_, 0, &row, LVIR_BOUNDS);
  if (empty)
    ListView_SetItemCountEx(list_, 0, LVSICF_NOSCROLL);
  syncing_ = false;
  return row.bottom - row.top;
}

void ConnectionListView::SetColumnVisible(int column, bool visible) {
  if (list_ == nullptr)
    return;
  if (visible) {
    // Show and Hide return -1 when nothing changed, so a repeated call leaves the control alone.
    const int position = columns_.Show(column);
    if (position >= 0)
      InsertColumn(position, column);
  } else {
    const int position = columns_.Hide(column);
    if (position >= 0)
      ListView_DeleteColumn(list_, position);
  }
  ShowSortGlyph();
  InvalidateRect(list_, nullptr, FALSE);
}

void ConnectionListView::SetColumnWidth(int column, int width) {
  // Stored even before Create or while the column is hidden, so the width applies when the column
  // is inserted or the view is rescaled.
  widths_[column] = width;
  const int position = columns_.PositionOf(column);
  if (list_ != nullptr && position >= 0)
    ListView_SetColumnWidth(list_, position, scale_(width));
}

void ConnectionListView::FollowColourChange() {
  // Called once the active scheme has changed: the background is set again and both windows
  // repaint, so the captions take their colour afresh.
  ListView_SetBkColor(list_, ActiveScheme().rows);
  InvalidateRect(header_, nullptr, TRUE);
  InvalidateRect(list_, nullptr, TRUE);
}

// The header control's own sort arrows (HDF_SORTUP) would take their room from the caption: the
// mark is drawn in the item's right margin instead (PaintHeader).
void ConnectionListView::ShowSortGlyph() {
  // Only a repaint is needed; PaintHeader draws the mark at CDDS_POSTPAINT.
  InvalidateRect(header_, nullptr, FALSE);
}

// The captions in the scheme's colour; once the control has drawn every item, the sort mark on
// the sort column's (after the whole control: not every version sends CDDS_ITEMPOSTPAINT).
LRESULT ConnectionListView::PaintHeader(const NMCUSTOMDRAW& draw) const {
  switch (draw.dwDrawStage) {
    case CDDS_PREPAINT:
      // Item notifications let each caption get its colour, and the post-paint notification lets
      // the sort mark come after every item.
      return CDRF_NOTIFYITEMDRAW | CDRF_NOTIFYPOSTPAINT;
    case CDDS_ITEMPREPAINT:
      SetTextColor(draw.hdc, HeaderTextColour(header_, ActiveScheme()));
      return CDRF_DODEFAULT;
    case CDDS_POSTPAINT:
      break;
    default:
      return CDRF_DODEFAULT;
  }
  const ConnectionViewModel& vts = controller_.ViewModel();
  const int position = columns_.PositionOf(vts.SortColumn());
  RECT item{};
  // Nothing is drawn while the sort column is hidden, as PositionOf then gives -1.
  if (position >= 0 && Header_GetItemRect(header_, position, &item))
    sortGlyph_.Paint(draw.hdc, item, vts.Direction() == SortDirection::Ascending,
                     ActiveScheme().sortGlyph);
  return CDRF_DODEFAULT;
}

ListRow* ConnectionListView::RowAt(int index) const {
  const ShownRows& shown = controller_.Shown();
  // An index outside the shown rows, including the -1 of an empty selection query, gives nullptr.
  if (index < 0 || static_cast<std::size_t>(index) >= shown.RowCount())
    return nullptr;
  return shown.RowAt(static_cast<std::size_t>(index));
}

// The row's item in the list, or -1 while the filter hides it.
int ConnectionListView::ItemOf(const ListRow* row) const {
  const std::size_t position = controller_.Shown().PositionOf(row);
  return position == ShownRows::kHidden ? -1 : static_cast<int>(position);
}

void ConnectionListView::SyncFromModel() {
  if (list_ == nullptr)
    return;
  ConnectionViewModel& vts = controller_.ViewModel();
  syncing_ = true;
  // Only the count is given; the control asks for each visible row's text later through
  // LVN_GETDISPINFOW.
  ListView_SetItemCountEx(list_, static_cast<int>(controller_.Shown().RowCount()), LVSICF_NOSCROLL);
  // Index -1 clears the selected and focused state on every item before the model's rows are
  // marked.
  ListView_SetItemState(list_, -1, 0, LVIS_SELECTED | LVIS_FOCUSED);
  // A row hidden by the filter gets no selection in the control.
  if (const int index = ItemOf(vts.SelectedRow()); index >= 0) {
    ListView_SetItemState(list_, index, LVIS_SELECTED, LVIS_SELECTED);
    ListView_SetSelectionMark(list_, index);
  }
  if (const int index = ItemOf(vts.FocusedRow()); index >= 0)
    ListView_SetItemState(list_, index, LVIS_FOCUSED, LVIS_FOCUSED);
  syncing_ = false;
  ShowSortGlyph();
  InvalidateRect(list_, nullptr, FALSE);
}

void ConnectionListView::TakeSelectionFromControl() {
  // Notifications raised while this view sets the control's state come back here; skipping them
  // keeps the model from reading back a half-applied state.
  if (syncing_)
    return;
  ConnectionViewModel& vts = controller_.ViewModel();
  // GetNextItem returns -1 when no item is selected, and RowAt turns that into nullptr, which
  // clears the model's selection.
  vts.SelectRow(RowAt(ListView_GetNextItem(list_, -1, LVNI_SELECTED)));
  vts.FocusRow(RowAt(ListView_GetNextItem(list_, -1, LVNI_FOCUSED)));
}

int ConnectionListView::ColumnAtClientX(int x) const {
  RECT first{};
  // Row 0's bounds carry the horizontal scroll offset; with no rows, the scroll position supplies
  // the same offset.
  if (!ListView_GetItemRect(list_, 0, &first, LVIR_BOUNDS)) {
    SCROLLINFO scroll{};
    scroll.cbSize = sizeof(scroll);
    scroll.fMask = SIF_POS;
    GetScrollInfo(list_, SB_HORZ, &scroll);
    first.left = -scroll.nPos;
  }
  for (int position = 0; position < columns_.Count(); ++position) {
    RECT item{};
    Header_GetItemRect(header_, position, &item);
    // Header item rectangles start at the header's own origin; adding first.left puts them in the
    // list's client coordinates.
    if (x >= first.left + item.left && x < first.left + item.right)
      return columns_.ColumnAt(position);
  }
  return ConnectionViewModel::kNoColumn;
}

int ConnectionListView::HeaderColumnAt(LPARAM headerPoint, bool dividerIsCaption) const {
  HDHITTESTINFO hit{};
  hit.pt = POINT{GET_X_LPARAM(headerPoint), GET_Y_LPARAM(headerPoint)};
  const int item =
      static_cast<int>(SendMessageW(header_, HDM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
  // dividerIsCaption decides whether a point on a divider counts as that column.
  const bool onDivider = (hit.flags & (HHT_ONDIVIDER | HHT_ONDIVOPEN)) != 0;
  if ((onDivider && !dividerIsCaption) || !(hit.flags & HHT_ONHEADER))
    return ConnectionViewModel::kNoColumn;
  return columns_.ColumnAt(item);
}

void ConnectionListView::ShowMenuIfAsked(bool show, POINT screen) {
  if (show)
    menu_.PopUp(controller_.MenuOpener().Menu(), screen, GetParent(list_));
}

// ---- Notifications

LRESULT ConnectionListView::OnNotify(NMHDR* header, bool& handled) {
  // Every case below is handled; only the default clears handled, so the caller then processes the
  // notification itself.
  handled = true;
  switch (header->code) {
    case LVN_GETDISPINFOW:
      FillDisplayInfo(reinterpret_cast<NMLVDISPINFOW*>(header));
      return 0;
    case NM_CUSTOMDRAW:
      return PaintRow(reinterpret_cast<NMLVCUSTOMDRAW*>(header));
    case LVN_ITEMCHANGED:
    case LVN_ODSTATECHANGED:
      TakeSelectionFromControl();
      return 0;
    case LVN_COLUMNCLICK: {
      // The control reports the clicked position; ColumnMap turns it into the view's column before
      // the controller sees it.
      const int column = columns_.ColumnAt(reinterpret_cast<NMLISTVIEW*>(header)->iSubItem);
      controller_.HandleEvent([&] { controller_.OnHeaderClicked(column); });
      // The header click may change the sort, and with it the rows, so the control is synced again
      // afterwards.
      SyncFromModel();
      return 0;
    }
    case NM_CLICK:
      LeftClickInRows();
      return 0;
    case NM_DBLCLK:
      // On a row or beside the rows alike: the command takes the focused row.
      controller_.HandleEvent([this] { controller_.OnRowDoubleClicked(); });
      return 0;
    case NM_RCLICK: {
      const auto* click = reinterpret_cast<NMITEMACTIVATE*>(header);
      ListRow* row = RowAt(click->iItem);
      bool show = false;
      // A click beside the rows gives RowAt nullptr, and ForRow decides from that whether a menu
      // is wanted.
      controller_.HandleEvent([&] { show = controller_.MenuOpener().ForRow(row); });
      POINT screen{};
      // The menu appears where the cursor is while the notification is handled.
      GetCursorPos(&screen);
      ShowMenuIfAsked(show, screen);
      return TRUE;  // no WM_CONTEXTMENU after it
    }
    case LVN_GETINFOTIPW:
      FillInfoTip(reinterpret_cast<NMLVGETINFOTIPW*>(header));
      return 0;
    case LVN_ODFINDITEMW:
      return -1;  // typed characters go to the view's own search
    default:
      handled = false;
      return 0;
  }
}

std::wstring ConnectionListView::ShownText(ListRow* row, int column) {
  // The controller's cell text passes through VisibleText before it is widened to UTF-16.
  return Wide(VisibleText(controller_.Appearance().CellText(row, column)));
}

void ConnectionListView::FillDisplayInfo(NMLVDISPINFOW* info) {
  LVITEMW& item = info->item;
  ListRow* row = RowAt(item.iItem);
  const int column = columns_.ColumnAt(item.iSubItem);
  if ((item.mask & LVIF_TEXT) && item.pszText != nullptr && item.cchTextMax > 0) {
    const std::wstring text = ShownText(row, column);
    // lstrcpynW cuts the text to the control's buffer and always terminates it.
    lstrcpynW(item.pszText, text.c_str(), item.cchTextMax);
  }
  if (item.mask & LVIF_IMAGE)
    item.iImage = I_IMAGENONE;  // the rows draw their icons themselves
}

LRESULT ConnectionListView::PaintRow(NMLVCUSTOMDRAW* draw) {
  switch (draw->nmcd.dwDrawStage) {
    case CDDS_PREPAINT:
      return CDRF_NOTIFYITEMDRAW;
    case CDDS_ITEMPREPAINT:
      break;
    default:
      return CDRF_DODEFAULT;
  }
  const int index = static_cast<int>(draw->nmcd.dwItemSpec);
  ListRow* row = RowAt(index);
  // A row no longer among the shown rows is skipped, and the control draws nothing for it either.
  if (row == nullptr)
    return CDRF_SKIPDEFAULT;
  RowPainter::Row paint{};
  ListView_GetItemRect(list_, index, &paint.bounds, LVIR_BOUNDS);
  paint.selected = controller_.ViewModel().IsSelected(row);
  paint.tint = controller_.Appearance().RowTintOf(row);
  // Each cell's rectangle is its header item's span placed on the row, so cells follow the column
  // widths and the horizontal scroll.
  for (int position = 0; position < columns_.Count(); ++position) {
    RECT item{};
    Header_GetItemRect(header_, position, &item);
    paint.cells.push_back(CellPlace{columns_.ColumnAt(position),
                                    RECT{paint.bounds.left + item.left, paint.bounds.top,
                                         paint.bounds.left + item.right, paint.bounds.bottom}});
  }
  // The text and hint callbacks take a view column and capture this and the row pointer.
  paint.text = [this, row](int column) { return ShownText(row, column); };
  paint.hint = [this, row](int column) {
    return Wide(VisibleText(controller_.Appearance().CellHintText(row, column)));
  };
  // -1 remains as the index when the lookup inside HandleEvent assigns none.
  paint.iconIndex = -1;
  controller_.HandleEvent([&] {
    // Only the Process column's image is asked for; it is the one icon drawn on the row.
    paint.iconIndex = controller_.Appearance().CellImageIndex(row, Index(Column::Process));
  });
  paint.icons = smallImages_.Handle();
  painter_.Paint(draw->nmcd.hdc, paint);
  // The painter has drawn the whole row, so the control's own drawing is skipped.
  return CDRF_SKIPDEFAULT;
}

// A tooltip with the whole text, only for a cell whose text does not fit.
void ConnectionListView::FillInfoTip(NMLVGETINFOTIPW* tip) {
  if (tip->pszText == nullptr || tip->cchTextMax <= 0)
    return;
  // Empty by default, so no tooltip shows unless the text overflows its cell.
  tip->pszText[0] = L'\0';
  POINT cursor{};
  GetCursorPos(&cursor);
  ScreenToClient(list_, &cursor);
  // The notification gives the tip's row, but its column is found from the cursor's position.
  const int column = ColumnAtClientX(cursor.x);
  const int position = columns_.PositionOf(column);
  const std::wstring text = ShownText(RowAt(tip->iItem), column);
  RECT cell{};
  if (text.empty() || position < 0 || !Header_GetItemRect(header_, position, &cell))
    return;
  // Example at scale 1: a 100-pixel cell and 95-pixel text give 95 + 8 = 103 > 100, so the tip
  // shows.
  if (TextWidth(fonts_.Normal(), text.c_str()) + scale_(kTipMargin) > cell.right - cell.left)
    lstrcpynW(tip->pszText, text.c_str(), tip->cchTextMax);
}

}  // namespace halvane
