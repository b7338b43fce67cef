/*
 * Creates a window's five fonts at a DPI scale, moves the program's windows onto new fonts when
 * the scale changes, and measures text. Make builds a whole FontSet; Rescale builds the new set
 * before deleting the old one, so that no window is left holding a deleted font. SwapFont matches
 * each descendant's current font by handle against the old set. TextWidth and TextHeight measure
 * on the screen's device context, so they need no window.
 */
#include "ui/win32/window_fonts.h"

#include <array>
#include <utility>

namespace halvane {
namespace {

// Sizes before scaling; each goes through `scale` before a font is made.
constexpr int kWindowFontPixels = 11;
constexpr int kHeaderFontPixels = 13;

enum class Slant { Upright, Italic };

HFONT MakeFont(const wchar_t* face, int pixels, int weight, bool underline = false,
               Slant slant = Slant::Upright) {
  LOGFONTW font{};
  // A negative height asks for the character height, not the cell height, so 11 means glyphs 11
  // pixels tall without internal leading.
  font.lfHeight = -pixels;
  font.lfWeight = weight;
  font.lfUnderline = underline ? TRUE : FALSE;
  font.lfItalic = slant == Slant::Italic ? TRUE : FALSE;
  font.lfCharSet = DEFAULT_CHARSET;
  font.lfQuality = CLEARTYPE_QUALITY;
  // At most LF_FACESIZE − 1 characters are copied and the name is always terminated.
  lstrcpynW(font.lfFaceName, face, LF_FACESIZE);
  return CreateFontIndirectW(&font);
}

// Old fonts and the new font of the same kind, for the windows below a top window.
struct FontSwap {
  // One pair per FontSet member, old handle first.
  std::array<std::pair<HFONT, HFONT>, 5> kinds;
};

BOOL CALLBACK SwapFont(HWND window, LPARAM swap) {
  // A window on the system font answers WM_GETFONT with null; the null test below leaves such
  // windows alone.
  const auto font = reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0));
  for (const auto& [old, now] : reinterpret_cast<const FontSwap*>(swap)->kinds) {
    if (font != nullptr && font == old) {
      // TRUE redraws the window at once; the loop stops at the first match.
      SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(now), TRUE);
      break;
    }
  }
  // TRUE keeps the enumeration going; EnumChildWindows visits every descendant, not only direct
  // children.
  return TRUE;
}

}  // namespace

WindowFonts::WindowFonts(const DpiScale& scale) : fonts_(Make(scale)) {}

WindowFonts::~WindowFonts() {
  Delete(fonts_);
}

WindowFonts::FontSet WindowFonts::Make(const DpiScale& scale) {
  return FontSet{MakeFont(L"Arial", scale(kWindowFontPixels), FW_NORMAL),
                 MakeFont(L"Arial", scale(kWindowFontPixels), FW_BOLD),
                 MakeFont(L"Arial", scale(kWindowFontPixels), FW_NORMAL, /*underline=*/true),
                 MakeFont(L"Arial", scale(kWindowFontPixels), FW_NORMAL, false, Slant::Italic),
                 MakeFont(L"MS Sans Serif", scale(kHeaderFontPixels), FW_NORMAL)};
}

void WindowFonts::Delete(const FontSet& fonts) {
  for (const HFONT font : {fonts.normal, fonts.bold, fonts.underlined, fonts.italic, fonts.header})
    DeleteObject(font);
}

void WindowFonts::Rescale(const DpiScale& scale, HWND top) {
  // The old handles are kept so SwapFont can recognise them before they are deleted.
  const FontSet old = fonts_;
  fonts_ = Make(scale);
  const FontSwap swap{{std::pair{old.normal, fonts_.normal}, std::pair{old.bold, fonts_.bold},
                       std::pair{old.underlined, fonts_.underlined},
                       std::pair{old.italic, fonts_.italic}, std::pair{old.header, fonts_.header}}};
  if (top != nullptr)
    EnumChildWindows(top, SwapFont, reinterpret_cast<LPARAM>(&swap));
  // Deleted only after every window has been moved to the new fonts.
  Delete(old);
}

int TextWidth(HFONT font, const wchar_t* text) {
  const HDC screen = GetDC(nullptr);
  // The font is selected for measuring and the previous object restored before the context is
  // released.
  const HGDIOBJ old = SelectObject(screen, font);
  SIZE size{};
  GetTextExtentPoint32W(screen, text, lstrlenW(text), &size);
  SelectObject(screen, old);
  ReleaseDC(nullptr, screen);
  return size.cx;
}

int TextHeight(HFONT font) {
  const HDC screen = GetDC(nullptr);
  const HGDIOBJ old = SelectObject(screen, font);
  TEXTMETRICW metrics{};
  GetTextMetricsW(screen, &metrics);
  SelectObject(screen, old);
  ReleaseDC(nullptr, screen);
  // tmHeight includes internal leading but not external leading.
  return metrics.tmHeight;
}

}  // namespace halvane
