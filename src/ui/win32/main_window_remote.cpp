// What a remote host's window adds to the main window: the line about its link with the
// reconnect button, the local commands disabled, and work run a little later.
#include <algorithm>

#include "app/main_window_layout.h"
#include "app/remote_texts.h"
#include "platform/windows/wide_text.h"
#include "text/ui_text.h"
#include "ui/win32/main_window.h"
#include "ui/win32/panel_window.h"
#include "ui/win32/window_text.h"

namespace halvane {

void MainWindow::CreateLinkBar() {
  link_ = PanelWindow::Create(window_, L"PLink", kLinkBarId);
  AddLabel(link_, kLinkNoteId, "", fonts_.Bold());
  AddTextButton(link_, kReconnectButtonId, Tr(kReconnectCaption));
  ShowWindow(link_, SW_HIDE);
}

void MainWindow::ShowLinkNote(const std::string& text, bool offerReconnect) {
  if (link_ == nullptr && text.empty())
    return;
  if (link_ == nullptr)
    CreateLinkBar();
  SetWindowTextW(Control(kLinkNoteId), Utf8ToWide(text).c_str());
  // The button leaves with the keyboard on it: the list has it then.
  const HWND reconnect = Control(kReconnectButtonId);
  if (!offerReconnect && GetFocus() == reconnect)
    SetFocus(vts_.Handle());
  ShowWindow(reconnect, offerReconnect ? SW_SHOW : SW_HIDE);
  ShowWindow(link_, text.empty() ? SW_HIDE : SW_SHOW);
  Layout();
}

// While it shows, the line takes its height from the top of the view.
void MainWindow::LayoutLinkBar(LayoutRect& view) {
  if (link_ == nullptr || !IsWindowVisible(link_))
    return;
  const int height = std::min(scale_(kLinkBarHeight), view.height);
  MoveWindow(link_, view.left, view.top, view.width, height, TRUE);
  view.top += height;
  view.height -= height;
  const HWND label = Control(kLinkNoteId);
  const HFONT font = reinterpret_cast<HFONT>(SendMessageW(label, WM_GETFONT, 0, 0));
  const int left = scale_(kSentenceLeft);
  const int textWidth = TextWidth(font, WindowText(label).c_str());
  const int textHeight = TextHeight(font);
  Place(kLinkNoteId, {left, (height - textHeight) / 2, textWidth, textHeight});
  const HWND button = Control(kReconnectButtonId);
  const int buttonWidth = TextWidth(fonts_.Normal(), WindowText(button).c_str()) + scale_(24);
  const int buttonHeight = scale_(kReconnectButtonHeight);
  Place(kReconnectButtonId,
        {left + textWidth + left, (height - buttonHeight) / 2, buttonWidth, buttonHeight});
}

void MainWindow::DisableLocalCommands() {
  EnableWindow(Control(kEndProcessButtonId), FALSE);
}

void MainWindow::RunAfter(int delayMs, std::function<void()> task) {
  const UINT_PTR timer = nextLaterTimer_++;
  later_[timer] = std::move(task);
  SetTimer(window_, timer, static_cast<UINT>(std::max(delayMs, 0)), nullptr);
}

bool MainWindow::RunLaterTask(UINT_PTR timer) {
  const auto found = later_.find(timer);
  if (found == later_.end())
    return false;
  KillTimer(window_, timer);
  const std::function<void()> task = std::move(found->second);
  later_.erase(found);
  controller_.HandleEvent(task);
  return true;
}

}  // namespace halvane
