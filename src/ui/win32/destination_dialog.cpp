/*
 * Builds a dialog template word by word in memory and runs it modally, returning what was typed
 * into its edit line. AskDestination adds a static prompt, the edit line and the OK and Cancel
 * buttons to a DialogTemplate. It then passes the address of its empty answer to
 * DialogBoxIndirectParamW. DialogProc keeps that address in DWLP_USER and fills it only on IDOK,
 * so Cancel, Escape or the close box leave the answer empty.
 */
#include "ui/win32/destination_dialog.h"

#include <string_view>
#include <vector>

#include "app/details_dialog_layout.h"
#include "app/remote_texts.h"
#include "app/window_surface.h"
#include "platform/windows/wide_text.h"
#include "text/ui_text.h"
#include "ui/win32/window_text.h"

namespace halvane {
namespace {

// The dialog's controls, in dialog units.
constexpr int kPromptId = 10;
constexpr int kEditId = 11;
constexpr short kWidth = 240;
constexpr short kHeight = 70;
constexpr WORD kButtonClass = 0x0080;
constexpr WORD kEditClass = 0x0081;
constexpr WORD kStaticClass = 0x0082;
// EM_LIMITTEXT caps the edit line at this many characters.
constexpr std::size_t kMaxTyped = 1024;

// A dialog template in memory: DLGTEMPLATE and its items, each at a DWORD boundary.
class DialogTemplate {
 public:
  DialogTemplate(std::wstring_view title, short width, short height) {
    Add32(DS_MODALFRAME | DS_SETFONT | DS_CENTER | WS_POPUP | WS_CAPTION | WS_SYSMENU);
    Add32(0);
    // An index rather than a pointer, so it stays valid as words_ grows; each AddItem increments
    // the item count stored here.
    countAt_ = words_.size();
    Add16(0);  // the number of items, counted as they come
    // With DS_CENTER the system places the dialog, so x and y stay 0.
    for (short value : {short{0}, short{0}, width, height})
      Add16(static_cast<WORD>(value));
    Add16(0);  // no menu
    Add16(0);  // the standard dialog class
    AddText(title);
    // The point size of the DS_SETFONT font; its typeface name follows.
    Add16(9);
    AddText(L"MS Shell Dlg");
  }

  void AddItem(WORD type, int id, DWORD style, std::wstring_view text, RECT place) {
    // Each item must start at a DWORD boundary. Words are two bytes, so an odd count gets one
    // padding word.
    if (words_.size() % 2)
      Add16(0);
    Add32(style | WS_CHILD | WS_VISIBLE);
    Add32(0);
    // The RECT carries x, y, width and height, not right and bottom: the prompt's {7, 7, 226, 10}
    // is 226 units wide and 10 high.
    for (LONG value : {place.left, place.top, place.right, place.bottom})
      Add16(static_cast<WORD>(value));
    Add16(static_cast<WORD>(id));
    // 0xFFFF followed by an ordinal names a predefined class rather than a class-name string.
    Add16(0xFFFF);
    Add16(type);
    AddText(text);
    Add16(0);  // no creation data
    ++words_[countAt_];
  }

  // Points into words_, so it is valid only until the next AddItem.
  const DLGTEMPLATE* Get() const { return reinterpret_cast<const DLGTEMPLATE*>(words_.data()); }

 private:
  void Add16(WORD value) { words_.push_back(value); }
  void Add32(DWORD value) {
    Add16(LOWORD(value));
    Add16(HIWORD(value));
  }
  void AddText(std::wstring_view text) {
    words_.insert(words_.end(), text.begin(), text.end());
    Add16(0);
  }

  std::vector<WORD> words_;  // WORD-aligned, as the system reads it
  std::size_t countAt_ = 0;
};

INT_PTR CALLBACK DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    SetWindowLongPtrW(dialog, DWLP_USER, lParam);
    SendDlgItemMessageW(dialog, kEditId, EM_LIMITTEXT, kMaxTyped, 0);
    return TRUE;  // the edit line, first of the tab order, takes the keyboard
  }
  // The dialog manager turns Enter into IDOK, since OK is the default button, and Escape into
  // IDCANCEL.
  if (message != WM_COMMAND || (LOWORD(wParam) != IDOK && LOWORD(wParam) != IDCANCEL))
    return FALSE;
  if (LOWORD(wParam) == IDOK) {
    auto* typed =
        reinterpret_cast<std::optional<std::string>*>(GetWindowLongPtrW(dialog, DWLP_USER));
    *typed = WideToUtf8(WindowText(GetDlgItem(dialog, kEditId)));
  }
  EndDialog(dialog, LOWORD(wParam));
  return TRUE;
}

}  // namespace

std::optional<std::string> AskDestination(HWND owner, const std::string& typed,
                                          const std::string& problem) {
  DialogTemplate dialog(Utf8ToWide(kMessageCaption), kWidth, kHeight);
  dialog.AddItem(kStaticClass, kPromptId, SS_NOPREFIX,
                 Utf8ToWide(problem.empty() ? Tr(kRemoteHostPrompt) : problem),
                 RECT{7, 7, kWidth - 14, 10});
  dialog.AddItem(kEditClass, kEditId, WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, Utf8ToWide(typed),
                 RECT{7, 21, kWidth - 14, 13});
  dialog.AddItem(kButtonClass, IDOK, WS_TABSTOP | BS_DEFPUSHBUTTON, Utf8ToWide(Tr(kOkCaption)),
                 RECT{kWidth - 110, kHeight - 21, 50, 14});
  dialog.AddItem(kButtonClass, IDCANCEL, WS_TABSTOP | BS_PUSHBUTTON, Utf8ToWide(Tr(kCancelCaption)),
                 RECT{kWidth - 57, kHeight - 21, 50, 14});
  // OK with an empty edit line gives an empty string, not nullopt.
  std::optional<std::string> answer;
  DialogBoxIndirectParamW(GetModuleHandleW(nullptr), dialog.Get(), owner, DialogProc,
                          reinterpret_cast<LPARAM>(&answer));
  return answer;
}

}  // namespace halvane
