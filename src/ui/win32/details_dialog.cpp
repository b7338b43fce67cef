#include "ui/win32/details_dialog.h"

#include "app/details_dialog_layout.h"
#include "platform/windows/wide_text.h"
#include "text/ui_text.h"
#include "ui/win32/panel_window.h"

#ifndef WM_DPICHANGED
#define WM_DPICHANGED 0x02E0
#endif

namespace halvane {
namespace {

// A dialog template without controls: the dialog makes its controls itself, in pixels, and
// sets its caption and size once it exists.
struct alignas(DWORD) EmptyDialogTemplate {
  DLGTEMPLATE header;
  WORD menu;
  WORD windowClass;
  WORD title;
};

// A caption with the close button only, a frame that cannot be resized.
constexpr DWORD kDialogStyle = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU;

HBITMAP MakePicture(int size) {
  const HDC screen = GetDC(nullptr);
  const HBITMAP picture = CreateCompatibleBitmap(screen, size, size);
  const HDC memory = CreateCompatibleDC(screen);
  const HGDIOBJ old = SelectObject(memory, picture);
  const RECT all{0, 0, size, size};
  FillRect(memory, &all, PanelWindow::Brush());  // IconPicture is transparent: the panel shows
  SelectObject(memory, old);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  return picture;
}

}  // namespace

DetailsDialog::DetailsDialog(DetailsDialogController& form, HWND owner, const DpiScale& scale,
                             const SystemImageListStore& largeImages)
    : controller_(form),
      owner_(owner),
      scale_(scale),
      fonts_(scale),
      largeImages_(largeImages),
      lineBrush_(CreateSolidBrush(kLineColour)),
      pathBrush_(CreateSolidBrush(kPathColour)),
      ok_(kOkColours, scale_) {
  RenderPicture();
}

DetailsDialog::~DetailsDialog() {
  if (dialog_ != nullptr)
    DestroyWindow(dialog_);
  DeleteObject(picture_);
  DeleteObject(lineBrush_);
  DeleteObject(pathBrush_);
}

HWND DetailsDialog::Control(int id) const {
  if (id == kContentPanelId)
    return panel_;
  return panel_ != nullptr ? GetDlgItem(panel_, id) : nullptr;
}

void DetailsDialog::SetLabelCaption(DetailsLabel label, const std::string& caption) {
  captions_[static_cast<std::size_t>(label)] = Utf8ToWide(caption);
  if (dialog_ != nullptr)
    ShowLabel(label);
}

void DetailsDialog::SetPathText(const std::string& text) {
  path_ = Utf8ToWide(text);
  if (dialog_ != nullptr)
    SetWindowTextW(Control(kProgramPathId), path_.c_str());
}

void DetailsDialog::SetMoreDetails(const std::vector<DetailsLine>& lines) {
  more_.clear();
  for (const DetailsLine& line : lines)
    more_.emplace_back(Utf8ToWide(line.caption), Utf8ToWide(line.text));
}

// Draws on the picture, which keeps it; an index the list has no image for draws nothing.
void DetailsDialog::DrawLargeIcon(int largeIconIndex, int x, int y) {
  const HIMAGELIST images = largeImages_.Handle();
  if (images == nullptr || largeIconIndex < 0 || largeIconIndex >= largeImages_.ImageCount())
    return;
  icon_ = IconPlace{largeIconIndex, x, y};
  const HDC memory = CreateCompatibleDC(nullptr);
  const HGDIOBJ old = SelectObject(memory, picture_);
  ImageList_Draw(images, largeIconIndex, memory, scale_(x), scale_(y), ILD_TRANSPARENT);
  SelectObject(memory, old);
  DeleteDC(memory);
  if (dialog_ != nullptr)
    InvalidateRect(Control(kIconPictureId), nullptr, FALSE);
}

void DetailsDialog::RenderPicture() {
  const HBITMAP previous = picture_;
  picture_ = MakePicture(scale_(kDetailsPictureSize));
  if (previous != nullptr)
    DeleteObject(previous);
  if (icon_)
    DrawLargeIcon(icon_->index, icon_->x, icon_->y);
}

// The controls are made again at their new places, with the further details as open as they
// were and the keyboard on okButton.
void DetailsDialog::FollowDpiChange(int dpi, const RECT& suggested) {
  scale_ = DpiScale(dpi);
  fonts_.Rescale(scale_, dialog_);
  RenderPicture();
  const bool open = moreOpen_;
  if (panelMore_ != nullptr)
    DestroyWindow(panelMore_);
  if (panel_ != nullptr)
    DestroyWindow(panel_);
  panel_ = nullptr;
  panelMore_ = nullptr;
  moreOpen_ = false;
  SetWindowPos(dialog_, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
               suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
  CreateControls();
  if (open)
    ShowMore(true);
  else
    SizeDialog(ClientHeight());
  SendMessageW(dialog_, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(ok_.Handle()), TRUE);
}

// The dialog's own message loop runs until it closes; the main window takes no input meanwhile,
// but its timer and posted work still run.
void DetailsDialog::ShowModal() {
  EmptyDialogTemplate layout{};
  layout.header.style = kDialogStyle;
  DialogBoxIndirectParamW(GetModuleHandleW(nullptr), &layout.header, owner_, DialogProc,
                          reinterpret_cast<LPARAM>(this));
}

// As the frame's close button does.
void DetailsDialog::Close() {
  if (dialog_ != nullptr)
    SendMessageW(dialog_, WM_CLOSE, 0, 0);
}

INT_PTR CALLBACK DetailsDialog::DialogProc(HWND window, UINT message, WPARAM wParam,
                                           LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    auto* self = reinterpret_cast<DetailsDialog*>(lParam);
    self->dialog_ = window;
    SetWindowLongPtrW(window, DWLP_USER, lParam);
  }
  auto* self = reinterpret_cast<DetailsDialog*>(GetWindowLongPtrW(window, DWLP_USER));
  if (self == nullptr)
    return FALSE;
  return self->OnMessage(message, wParam, lParam);
}

INT_PTR DetailsDialog::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      OnInitDialog();
      return FALSE;  // the focus is set
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
      return ControlColour(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam));
    case WM_DRAWITEM:
      return DrawItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam)) ? TRUE : FALSE;
    case WM_SETCURSOR:
      if (reinterpret_cast<HWND>(wParam) != Control(kLocateLinkId))
        return FALSE;
      SetCursor(LoadCursorW(nullptr, IDC_HAND));
      SetWindowLongPtrW(dialog_, DWLP_MSGRESULT, TRUE);
      return TRUE;
    case WM_COMMAND:
      OnCommand(LOWORD(wParam), HIWORD(wParam));
      return TRUE;
    case WM_CLOSE:
      OnClose();
      return TRUE;
    case WM_DPICHANGED:
      FollowDpiChange(HIWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
      return TRUE;
    case WM_NCDESTROY:
      SetWindowLongPtrW(dialog_, DWLP_USER, 0);
      dialog_ = nullptr;
      panel_ = nullptr;
      panelMore_ = nullptr;
      moreOpen_ = false;
      return FALSE;
    default:
      return FALSE;
  }
}

void DetailsDialog::OnInitDialog() {
  SetWindowTextW(dialog_, Utf8ToWide(Tr(DetailsDialogController::kCaption)).c_str());
  PlaceDialog();
  CreateControls();
  // okButton comes first in the tab order and has the focus.
  SendMessageW(dialog_, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(ok_.Handle()), TRUE);
}

// okButton, Escape and the frame close the dialog. The dialog manager turns Enter into IDOK,
// which clicks okButton while it has the focus, and Escape into IDCANCEL, which closes as the
// frame's close button does.
void DetailsDialog::OnCommand(int id, int code) {
  switch (id) {
    case kOkButtonId:
      if (code == BN_CLICKED)
        controller_.HandleEvent([this] { controller_.OnOkClicked(); });
      return;
    case IDCANCEL:
      OnClose();
      return;
    case IDOK:
      if (GetFocus() == ok_.Handle())
        controller_.HandleEvent([this] { controller_.OnOkClicked(); });
      return;
    case kLocateLinkId:
      if (code == STN_CLICKED)
        controller_.HandleEvent([this] { controller_.OnLocateClicked(); });
      return;
    case kMoreButtonId:
      if (code == BN_CLICKED)
        ShowMore(!moreOpen_);
      return;
    default:
      return;
  }
}

// The close action frees the dialog: the window goes as the modal showing ends, the form with
// this screen right after.
void DetailsDialog::OnClose() {
  CloseAction action = CloseAction::None;
  controller_.HandleEvent([&] { controller_.OnClose(action); });
  EndDialog(dialog_, 0);
}

}  // namespace halvane
