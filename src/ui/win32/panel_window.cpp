/*
 * Registers and creates a child window class that fills its background with the panel brush and
 * hands its children's commands, notifications, colour requests and owner-draw requests to its
 * parent. The parent's answer goes back to the child. RegisterClass must run before Create, which
 * names the class.
 */
#include "ui/win32/panel_window.h"

#include "ui/win32/colour_scheme.h"

namespace halvane {
namespace {

constexpr const wchar_t* kClassName = L"HalvanePanel";

}  // namespace

HBRUSH PanelWindow::Brush() {
  return ActivePanelBrush();
}

bool PanelWindow::RegisterClass(HINSTANCE instance) {
  WNDCLASSEXW type{};
  type.cbSize = sizeof(type);
  type.lpfnWndProc = Proc;
  type.hInstance = instance;
  type.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  type.hbrBackground = nullptr;  // WM_ERASEBKGND: the brush changes with the theme
  type.lpszClassName = kClassName;
  // A class that is already registered counts as success, so registering twice does no harm.
  return RegisterClassExW(&type) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

HWND PanelWindow::Create(HWND parent, const wchar_t* name, int controlId) {
  return CreateWindowExW(WS_EX_CONTROLPARENT, kClassName, name,
                         WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, 0, 0, 0, 0,
                         parent, reinterpret_cast<HMENU>(INT_PTR{controlId}),
                         reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(parent, GWLP_HINSTANCE)),
                         nullptr);
}

LRESULT CALLBACK PanelWindow::Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND:
    case WM_NOTIFY:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLOREDIT:
    case WM_DRAWITEM:
      // The parent's return value goes back to the child, so a brush the parent returns for a
      // colour request reaches the control.
      return SendMessageW(GetParent(window), message, wParam, lParam);
    case WM_ERASEBKGND: {
      RECT all{};
      GetClientRect(window, &all);
      FillRect(reinterpret_cast<HDC>(wParam), &all, Brush());
      // Returning TRUE tells the system the background is erased.
      return TRUE;
    }
    default:
      return DefWindowProcW(window, message, wParam, lParam);
  }
}

}  // namespace halvane
