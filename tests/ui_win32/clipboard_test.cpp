// The row report on the real clipboard: Unicode text, and 8-bit text in the ANSI code page.
#include "platform/windows/clipboard_text.h"

#include <gtest/gtest.h>

#include "app/app_urls.h"
#include "app/row_report.h"
#include "platform_windows/windows_test_support.h"
#include "ui/win32/windows_app_services.h"

namespace halvane {
namespace {

// Fifty tries with a 20 ms pause after each failed one give the reader about one second (50 × 20
// ms) to get the clipboard; after that IsOpen reports false and the test's ASSERT stops it.
constexpr int kOpenAttempts = 50;

// The clipboard, open for reading while the object lives. Another program (the desktop's
// clipboard keeper) may hold it for a moment: the opening is tried again.
class ClipboardReader {
 public:
  ClipboardReader() {
    // The loop ends at the first successful open, and it sleeps only after a failed try.
    for (int attempt = 0; attempt < kOpenAttempts && !open_; ++attempt) {
      open_ = OpenClipboard(nullptr) != FALSE;
      if (!open_)
        Sleep(20);
    }
  }
  // The clipboard is closed only if this object opened it.
  ~ClipboardReader() {
    if (open_)
      CloseClipboard();
  }
  // Copying is deleted because a copy would call CloseClipboard a second time when it is
  // destroyed.
  ClipboardReader(const ClipboardReader&) = delete;
  ClipboardReader& operator=(const ClipboardReader&) = delete;
  bool IsOpen() const { return open_; }

  // The text is copied while the handle is locked, because the pointer is only valid until
  // GlobalUnlock. A missing format or a failed lock gives an empty string, and the copy stops at
  // the first null character.
  std::wstring UnicodeText() const {
    const HANDLE data = GetClipboardData(CF_UNICODETEXT);
    const auto* text = data ? static_cast<const wchar_t*>(GlobalLock(data)) : nullptr;
    const std::wstring copy = text ? text : L"";
    if (text)
      GlobalUnlock(data);
    return copy;
  }
  // This works the same way as UnicodeText, but for the 8-bit CF_TEXT format.
  std::string EightBitText() const {
    const HANDLE data = GetClipboardData(CF_TEXT);
    const auto* text = data ? static_cast<const char*>(GlobalLock(data)) : nullptr;
    const std::string copy = text ? text : "";
    if (text)
      GlobalUnlock(data);
    return copy;
  }

 private:
  bool open_ = false;
};

std::string InAnsiCodePage(const std::wstring& text) {
  // The first call, with no buffer, measures how many bytes are needed, and the second call fills
  // them. Passing the length explicitly leaves out the terminator, so the result has no trailing
  // NUL. An empty input gives 0 and an empty string.
  const int needed = WideCharToMultiByte(CP_ACP, 0, text.c_str(), static_cast<int>(text.size()),
                                         nullptr, 0, nullptr, nullptr);
  std::string ansi(static_cast<std::size_t>(needed), '\0');
  WideCharToMultiByte(CP_ACP, 0, text.c_str(), static_cast<int>(text.size()), ansi.data(), needed,
                      nullptr, nullptr);
  return ansi;
}

// A window of this test puts a format of its own on the clipboard, to see it replaced.
void PutPrivateFormat(UINT format) {
  // The owner is a message-only window (HWND_MESSAGE), so nothing is shown on screen.
  const HWND owner = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                     GetModuleHandleW(nullptr), nullptr);
  ASSERT_TRUE(OpenClipboard(owner));
  // EmptyClipboard makes this window the owner and drops the earlier content, so afterwards the
  // private format is the only one present.
  EmptyClipboard();
  const HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, 4);
  SetClipboardData(format, memory);
  CloseClipboard();
  DestroyWindow(owner);
}

// Every field of the row has a distinct value, so each report line can be told apart. The
// non-ASCII names exercise the wide and ANSI conversions. StateCode 5 appears in the report as
// 已建立.
ConnectionRow TcpRow() {
  ConnectionRow rec;
  rec.Protocol = "TCP";
  rec.StateCode = 5;  // 已建立
  rec.LocalIP = "127.0.0.1";
  rec.LocalPort = 49152;
  rec.RemoteIP = "127.0.0.1";
  rec.RemotePort = 8080;
  rec.Process.Edit().PID = 4242;
  rec.Process.Edit().ProcessName = "网络.exe";
  rec.Process.Edit().ProcessPath = "D:\\程序\\网络.exe";
  rec.Process.Edit().Description = "网络 程序";
  rec.Process.Edit().Company = "Halvane Example";
  return rec;
}

// Twenty-three U+2015 characters make up the line that opens and closes the report.
const std::wstring kSeparator(23, L'\u2015');

TEST(ClipboardTextTest, TheRowReportLandsAsUnicodeTextWithAnsiTextBesideIt) {
  // A registered name gives a format number shared by nothing else, so its absence later shows
  // that CopyTextToClipboard emptied the clipboard.
  const UINT privateFormat = RegisterClipboardFormatW(L"Halvane test format");
  PutPrivateFormat(privateFormat);

  WindowsAppServices services;
  services.CopyTextToClipboard(RowReport(TcpRow(), DefaultHomeUrl()));

  const std::wstring expected = kSeparator + L"\r\n" +
                                L"程序名称:网络.exe\r\n"
                                L"程序说明:网络 程序\r\n"
                                L"路径:D:\\程序\\网络.exe\r\n"
                                L"PID:4242\r\n"
                                L"网络协议:TCP\r\n"
                                L"本机地址:127.0.0.1\r\n"
                                L"本地端口:49152\r\n"
                                L"目标地址:127.0.0.1\r\n"
                                L"目标端口:8080\r\n"
                                L"状态:已建立\r\n"
                                L"生成:Halvane\r\n"
                                L"主页:" +
                                Utf8ToWide(DefaultHomeUrl()) + L"\r\n" + kSeparator + L"\r\n";
  const ClipboardReader clipboard;
  ASSERT_TRUE(clipboard.IsOpen());
  EXPECT_FALSE(IsClipboardFormatAvailable(privateFormat)) << "the old content stayed";
  const std::wstring unicode = clipboard.UnicodeText();
  EXPECT_EQ(unicode, expected);
  // Twelve field lines plus the two separator lines give 14 CR LF pairs. Stepping by 2 skips the
  // pair just found.
  std::size_t lineEnds = 0;
  for (std::size_t at = unicode.find(L"\r\n"); at != std::wstring::npos;
       at = unicode.find(L"\r\n", at + 2))
    ++lineEnds;
  EXPECT_EQ(lineEnds, 14u);

  const std::string eightBit = clipboard.EightBitText();
  EXPECT_EQ(eightBit, InAnsiCodePage(expected)) << "ANSI code page " << GetACP();
  if (GetACP() == 936) {
    // In the Chinese code page the separator is the byte pair A8 44, 23 times.
    std::string separator;
    for (int i = 0; i < 23; ++i)
      separator += "\xA8\x44";
    EXPECT_EQ(eightBit.substr(0, separator.size()), separator);
  }
}

TEST(ClipboardTextTest, AnEmptyTextLeavesBothFormatsEmpty) {
  // Even an empty text puts both formats on the clipboard, each holding an empty string.
  ASSERT_TRUE(PutTextOnClipboard(""));
  const ClipboardReader clipboard;
  ASSERT_TRUE(clipboard.IsOpen());
  EXPECT_TRUE(IsClipboardFormatAvailable(CF_UNICODETEXT));
  EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
  EXPECT_EQ(clipboard.UnicodeText(), L"");
  EXPECT_EQ(clipboard.EightBitText(), "");
}

}  // namespace
}  // namespace halvane
