// The filter box of the top panel and the save dialog of "导出…".
#include "ui/win32/main_window.h"

#include <commctrl.h>
#include <commdlg.h>

#include "app/main_window_layout.h"
#include "platform/windows/wide_text.h"
#include "text/ui_text.h"

namespace halvane {

// Made at zero size at the origin, so it shows nowhere until something moves it; its font is set
// without a redraw.
void MainWindow::CreateFilterBox() {
  const HWND box = CreateWindowExW(
      WS_EX_CLIENTEDGE, L"EDIT", L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL, 0, 0, 0,
      0, top_, reinterpret_cast<HMENU>(INT_PTR{kFilterBoxId}), GetModuleHandleW(nullptr), nullptr);
  SendMessageW(box, WM_SETFONT, reinterpret_cast<WPARAM>(fonts_.Normal()), FALSE);
  SendMessageW(box, EM_SETCUEBANNER, TRUE,
               reinterpret_cast<LPARAM>(Utf8ToWide(Tr(kFilterPlaceholder)).c_str()));
  // The MainWindow pointer is the subclass's reference data, which FilterBoxProc reads back, so
  // this object must outlive the box.
  SetWindowSubclass(box, FilterBoxProc, 0, reinterpret_cast<DWORD_PTR>(this));
}

// Escape clears the box; Return and Down go on in the list.
LRESULT CALLBACK MainWindow::FilterBoxProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                           UINT_PTR, DWORD_PTR self) {
  auto* owner = reinterpret_cast<MainWindow*>(self);
  if (message == WM_GETDLGCODE) {
    // Else the window's dialog manager takes Return and Escape before the box sees them.
    const auto* key = reinterpret_cast<const MSG*>(lParam);
    // The edit control's own answer is kept, and DLGC_WANTMESSAGE is added only for Return and
    // Escape.
    const LRESULT code = DefSubclassProc(window, message, wParam, lParam);
    if (key != nullptr && (key->message == WM_KEYDOWN || key->message == WM_CHAR) &&
        (key->wParam == VK_RETURN || key->wParam == VK_ESCAPE))
      return code | DLGC_WANTMESSAGE;
    return code;
  }
  if (message == WM_KEYDOWN && wParam == VK_ESCAPE) {
    SetWindowTextW(window, L"");
    return 0;
  }
  if (message == WM_KEYDOWN && (wParam == VK_RETURN || wParam == VK_DOWN)) {
    SetFocus(owner->vts_.Handle());
    return 0;
  }
  // The edit control would beep at the characters of the keys it does not take.
  if (message == WM_CHAR && (wParam == VK_ESCAPE || wParam == VK_RETURN))
    return 0;
  return DefSubclassProc(window, message, wParam, lParam);
}

void MainWindow::FilterTextChanged() {
  const HWND box = Control(kFilterBoxId);
  const int length = GetWindowTextLengthW(box);
  // One extra slot holds the terminator that GetWindowTextW writes: a 3-character text gets 4
  // slots and is then cut back to 3.
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  GetWindowTextW(box, text.data(), length + 1);
  text.resize(static_cast<std::size_t>(length));
  controller_.HandleEvent([&] { controller_.FilterChanged(WideToUtf8(text)); });
}

void MainWindow::ShowFilterProblems(const std::vector<FilterProblem>& problems) {
  const HWND box = Control(kFilterBoxId);
  filterHasProblems_ = !problems.empty();
  // With the erase flag set, the whole box is repainted after the flag changes.
  InvalidateRect(box, nullptr, TRUE);
  if (problems.empty()) {
    SendMessageW(box, EM_HIDEBALLOONTIP, 0, 0);
    return;
  }
  std::string messages;
  // Messages are joined by newlines, with none before the first, so two problems give two lines.
  for (const FilterProblem& problem : problems)
    messages += (messages.empty() ? "" : "\n") + problem.message;
  const std::wstring title = Utf8ToWide(Tr(kFilterPlaceholder));
  const std::wstring text = Utf8ToWide(messages);
  EDITBALLOONTIP tip{sizeof(EDITBALLOONTIP), title.c_str(), text.c_str(), TTI_WARNING};
  SendMessageW(box, EM_SHOWBALLOONTIP, 0, reinterpret_cast<LPARAM>(&tip));
}

void MainWindow::FocusFilter() {
  const HWND box = Control(kFilterBoxId);
  SetFocus(box);
  // Selecting from 0 to -1 marks all the text, so typing replaces it.
  SendMessageW(box, EM_SETSEL, 0, -1);
}

std::optional<ExportTarget> MainWindow::AskExportTarget() {
  std::wstring filters;
  // Each choice adds two null-ended strings: its caption with the pattern in brackets, then the
  // pattern. The terminator of c_str adds the second null that ends the list. An extension of .csv
  // gives *.csv.
  for (const ExportChoice& choice : kExportChoices) {
    const std::wstring pattern = L"*" + Utf8ToWide(choice.extension);
    filters += Utf8ToWide(Tr(choice.description)) + L" (" + pattern + L")";
    filters.push_back(L'\0');
    filters += pattern;
    filters.push_back(L'\0');
  }
  std::wstring file = Utf8ToWide(std::string(kExportDefaultName) + kExportChoices[0].extension);
  // The dialog writes the chosen path into this buffer, so it is widened to the size given in
  // nMaxFile.
  file.resize(32768, L'\0');
  const std::wstring title = Utf8ToWide(Tr(kExportDialogTitle));
  OPENFILENAMEW dialog{};
  dialog.lStructSize = sizeof(dialog);
  dialog.hwndOwner = window_;
  dialog.lpstrFilter = filters.c_str();
  dialog.nFilterIndex = 1;
  dialog.lpstrFile = file.data();
  dialog.nMaxFile = static_cast<DWORD>(file.size());
  dialog.lpstrTitle = title.c_str();
  dialog.lpstrDefExt = L"csv";
  dialog.Flags = OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR | OFN_EXPLORER;
  if (!GetSaveFileNameW(&dialog))
    return std::nullopt;
  // Cut back to the path before the first null.
  file.resize(wcslen(file.c_str()));
  // nFilterIndex counts from 1: index 2 picks the second choice, and a value out of range falls
  // back to the first.
  const std::size_t choice =
      dialog.nFilterIndex >= 1 && dialog.nFilterIndex <= std::size(kExportChoices)
          ? dialog.nFilterIndex - 1
          : 0;
  return WindowsExportTarget(WideToUtf8(file), kExportChoices[choice].format);
}

ExportTarget WindowsExportTarget(const std::string& path, ExportFormat format) {
  // Only a CSV target asks for a byte order mark.
  return ExportTarget{path, format, /*byteOrderMark=*/format == ExportFormat::Csv};
}

}  // namespace halvane
