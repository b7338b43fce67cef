// The process details dialog on the desktop: its frame, every control at its place with its
// look, modal over its owner, its link and its ways to close.
#include "ui/win32/details_dialog.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <vector>

#include "app/details_dialog_layout.h"
#include "desktop_process.h"
#include "dialog_script.h"
#include "fakes/app_fakes.h"
#include "platform/windows/wide_text.h"
#include "ui/win32/colour_scheme.h"
#include "ui/win32/shell_icons.h"

#ifndef WM_DPICHANGED
// The message number is defined here for SDK headers that lack it; the resolution test sends this
// message directly.
#define WM_DPICHANGED 0x02E0
#endif

namespace halvane {
namespace {

namespace fs = std::filesystem;
using fakes::CallLog;
using testing_win32::DialogSurface;
using testing_win32::ScriptedOwner;
using W = DetailsDialog;

// The path has a non-ASCII folder and a space. It is used for the shell icon lookup and as the
// expected edit text, so it checks the UTF-8/wide round trip.
constexpr const wchar_t* kProgramPath = L"C:\\Program Files\\应用\\app.exe";

RECT PlaceOnPanel(HWND control, HWND panel) {
  // The control's screen rectangle is mapped into the client coordinates of the given window.
  // Treating the RECT as two POINTs works because left/top and right/bottom lie in memory as two
  // points.
  RECT place{};
  GetWindowRect(control, &place);
  MapWindowPoints(nullptr, panel, reinterpret_cast<POINT*>(&place), 2);
  return place;
}

std::wstring ClassOf(HWND window) {
  // GetClassNameW truncates at 63 characters, which is enough for the short class names compared
  // here.
  wchar_t name[64] = {};
  GetClassNameW(window, name, 64);
  return name;
}

LOGFONTW FontOf(HWND control) {
  LOGFONTW font{};
  // The font comes from WM_GETFONT. If the control reports no font, GetObjectW fails and the
  // returned LOGFONTW stays zeroed.
  GetObjectW(reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)), sizeof(font), &font);
  return font;
}

// The colour the panel shows at a point of it, as painted now.
COLORREF PanelPixel(HWND panel, int x, int y) {
  // The pixel is read from the window's screen DC, so callers redraw with RDW_UPDATENOW before
  // sampling.
  const HDC dc = GetDC(panel);
  const COLORREF colour = GetPixel(dc, x, y);
  ReleaseDC(panel, dc);
  return colour;
}

COLORREF PicturePixel(HBITMAP picture, int x, int y) {
  const HDC memory = CreateCompatibleDC(nullptr);
  // The previous object is selected back before DeleteDC, so the bitmap is not left selected into
  // a deleted DC and can be selected elsewhere later.
  const HGDIOBJ old = SelectObject(memory, picture);
  const COLORREF colour = GetPixel(memory, x, y);
  SelectObject(memory, old);
  DeleteDC(memory);
  return colour;
}

fs::path ScreenshotFile() {
  const char* folder = std::getenv("HALVANE_SCREENSHOT_DIR");
  // A set, non-empty HALVANE_SCREENSHOT_DIR wins; otherwise the test executable's own directory is
  // used. Each run overwrites the same file name.
  const fs::path directory = folder && *folder ? fs::path(folder) : testing_win32::OwnDirectory();
  return directory / L"halvane-procinfo.bmp";
}

class DetailsDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Machines without a screen skip the test before any window is made.
    if (GetSystemMetrics(SM_CXSCREEN) == 0)
      GTEST_SKIP() << "no desktop to show windows on";
    ASSERT_NE(owner_.Handle(), nullptr);
    SetCursorPos(0, 0);  // away from the dialog: no hot-tracked button
    ShellSystemIcons icons;
    const int systemIndex = icons.SystemIconIndex(WideToUtf8(kProgramPath));
    // The icon is added only when the shell knows one. Otherwise iconIndex_ stays -1, which makes
    // the icon test skip.
    if (systemIndex >= 0)
      iconIndex_ = largeImages_.AddSystemIcon(systemIndex, /*smallSystemList=*/false);
  }

  // The dialog filled as the process-information command fills it.
  std::unique_ptr<DetailsDialogController> FilledDialog() {
    // Building the controller over surface_ creates the DetailsDialog window, and surface_.last
    // then points at it; tests read it right after this call. The trailing spaces in the
    // description and company texts must survive into the labels.
    auto dialog = std::make_unique<DetailsDialogController>(surface_, services_);
    dialog->SetProgramName("app.exe");
    dialog->SetProgramDescription("网络 应用  ");
    dialog->SetProcessId("PID:4242");
    dialog->SetCompanyName("Halvane Example ");
    dialog->SetProgramPath(WideToUtf8(kProgramPath));
    dialog->DrawIcon(iconIndex_);
    return dialog;
  }

  // A design size is scaled by the system DPI scale the dialog uses, so the expected places hold
  // at any monitor setting.
  int S(int designPixels) const { return scale_(designPixels); }

  // Members are initialized in declaration order. surface_ needs log_, scale_, largeImages_ and a
  // live owner_ handle, so those four must stay above it.
  CallLog log_;
  DpiScale scale_ = DpiScale::ForSystem();
  SystemImageListStore largeImages_;
  // A value of -1 means the shell gave no icon.
  int iconIndex_ = -1;
  ScriptedOwner owner_;
  DialogSurface surface_{log_, owner_.Handle(), scale_, largeImages_};
  fakes::FakeAppServices services_{log_};
};

TEST_F(DetailsDialogTest, TheDialogShowsItsControlsAtTheirPlacesModallyOverItsOwner) {
  auto dialog = FilledDialog();
  DetailsDialog* window = surface_.last;
  ASSERT_NE(window, nullptr);
  HWND shown = nullptr;
  // Each step receives the open dialog's handle while ShowModal runs, and the last step closes the
  // dialog.
  owner_.Script(
      {[&](HWND handle) {
         shown = handle;
         ASSERT_EQ(window->Handle(), handle);
         EXPECT_EQ(testing_win32::WindowText(handle), L"进程详细信息");
         EXPECT_EQ(GetWindow(handle, GW_OWNER), owner_.Handle());
         EXPECT_FALSE(IsWindowEnabled(owner_.Handle())) << "the owner takes input while it is open";

         // A fixed frame whose caption has the close button only, the client area at its size.
         const LONG_PTR style = GetWindowLongPtrW(handle, GWL_STYLE);
         EXPECT_TRUE(style & WS_CAPTION);
         EXPECT_TRUE(style & WS_SYSMENU);
         EXPECT_FALSE(style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME));
         RECT client{};
         GetClientRect(handle, &client);
         // The client area is 425 × 237 design pixels.
         EXPECT_EQ(client.right, S(425));
         EXPECT_EQ(client.bottom, S(237));
         RECT frame{};
         RECT owned{};
         GetWindowRect(handle, &frame);
         GetWindowRect(owner_.Handle(), &owned);
         // The dialog is centred over its owner, allowing one pixel for rounding.
         EXPECT_NEAR((frame.left + frame.right) / 2, (owned.left + owned.right) / 2, 1);
         EXPECT_NEAR((frame.top + frame.bottom) / 2, (owned.top + owned.bottom) / 2, 1);

         const HWND panel = window->Control(W::kContentPanelId);
         ASSERT_NE(panel, nullptr);
         // The content panel is measured against the dialog itself, so it must fill the whole
         // client area.
         EXPECT_EQ(PlaceOnPanel(panel, handle).right, S(425));
         EXPECT_EQ(PlaceOnPanel(panel, handle).bottom, S(237));
         struct Fixed {
           int id;
           const wchar_t* className;
           int left, top, width, height;
           const wchar_t* text;
         };
         // Places and sizes are in design pixels and are scaled with S. The two rules are one
         // pixel high, at y 114 and y 198.
         const Fixed fixed[] = {
             {W::kIconPictureId, L"Static", 16, 16, 32, 32, L""},
             {W::kUpperRuleId, L"Static", 8, 114, 409, 1, L""},
             {W::kPathCaptionId, L"Static", 10, 121, 54, 14, L"文件路径: "},
             {W::kProgramPathId, L"Edit", 8, 140, 409, 20, kProgramPath},
             {W::kLocateLinkId, L"Static", 12, 179, 48, 14, L"定位文件"},
             {W::kLowerRuleId, L"Static", 8, 198, 409, 1, L""},
             {W::kOkButtonId, L"Button", 321, 202, 97, 26, L"确定"},
         };
         for (const Fixed& f : fixed) {
           SCOPED_TRACE(f.id);
           const HWND control = window->Control(f.id);
           ASSERT_NE(control, nullptr);
           // Class names are compared ignoring case, because the system may report them in another
           // case.
           EXPECT_EQ(lstrcmpiW(ClassOf(control).c_str(), f.className), 0) << ClassOf(control);
           const RECT place = PlaceOnPanel(control, panel);
           EXPECT_EQ(place.left, S(f.left));
           EXPECT_EQ(place.top, S(f.top));
           EXPECT_EQ(place.right - place.left, S(f.width));
           EXPECT_EQ(place.bottom - place.top, S(f.height));
           EXPECT_EQ(testing_win32::WindowText(control), f.text);
         }
         // The four labels are as large as their texts.
         struct Sized {
           int id;
           int left, top;
           const wchar_t* text;
         };
         const Sized sized[] = {
             {W::kProgramNameId, 80, 16, L"app.exe"},
             {W::kProgramDescriptionId, 80, 45, L"网络 应用  "},
             {W::kProcessIdId, 80, 69, L"PID:4242"},
             {W::kCompanyNameId, 80, 91, L"Halvane Example "},
         };
         for (const Sized& s : sized) {
           SCOPED_TRACE(s.id);
           const HWND label = window->Control(s.id);
           const RECT place = PlaceOnPanel(label, panel);
           const HFONT font = reinterpret_cast<HFONT>(SendMessageW(label, WM_GETFONT, 0, 0));
           EXPECT_EQ(testing_win32::WindowText(label), s.text);
           EXPECT_EQ(place.left, S(s.left));
           EXPECT_EQ(place.top, S(s.top));
           // The width must equal the text's measured width in the label's own font, so trailing
           // spaces widen the label.
           EXPECT_EQ(place.right - place.left, TextWidth(font, s.text));
           EXPECT_EQ(place.bottom - place.top, TextHeight(font));
           EXPECT_GT(place.right - place.left, 0);
         }

         // The looks: Arial of 8 points, ProgramName bold, ProgramDescription greyed, the link
         // underlined, the path read-only and flat, okButton drawn by the dialog.
         const LOGFONTW exe = FontOf(window->Control(W::kProgramNameId));
         EXPECT_EQ(std::wstring(exe.lfFaceName), L"Arial");
         // A negative lfHeight is the character height in pixels: 8 points at 96 dpi is 8 × 96 /
         // 72 ≈ 10.7, rounded to 11.
         EXPECT_EQ(exe.lfHeight, -S(11));
         EXPECT_GE(exe.lfWeight, FW_BOLD);
         EXPECT_LT(FontOf(window->Control(W::kProcessIdId)).lfWeight, FW_BOLD);
         EXPECT_TRUE(FontOf(window->Control(W::kLocateLinkId)).lfUnderline);
         EXPECT_FALSE(IsWindowEnabled(window->Control(W::kProgramDescriptionId)));
         EXPECT_TRUE(IsWindowEnabled(window->Control(W::kProcessIdId)));
         const HWND path = window->Control(W::kProgramPathId);
         EXPECT_TRUE(GetWindowLongPtrW(path, GWL_STYLE) & ES_READONLY);
         EXPECT_FALSE(GetWindowLongPtrW(path, GWL_EXSTYLE) & WS_EX_CLIENTEDGE);  // flat
         const HWND ok = window->Control(W::kOkButtonId);
         // BS_TYPEMASK isolates the button type from the other style bits.
         EXPECT_EQ(GetWindowLongPtrW(ok, GWL_STYLE) & BS_TYPEMASK, BS_OWNERDRAW);

         // okButton has the focus and comes first in the tab order, ProgramPath second.
         EXPECT_EQ(GetFocus(), ok);
         // Tabbing wraps from okButton to the path and back, so these two are the only tab stops.
         EXPECT_EQ(GetNextDlgTabItem(handle, ok, FALSE), path);
         EXPECT_EQ(GetNextDlgTabItem(handle, path, FALSE), ok);

         // The colours as painted: panel, lines, path field, the button's face.
         RedrawWindow(handle, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
         // The sample points are: (300, 60), bare panel away from every control; y 114 and y 198,
         // on the two rules; (400, 150), inside the path field, which spans x 8..417 and y
         // 140..160.
         EXPECT_EQ(PanelPixel(panel, S(300), S(60)), RGB(236, 245, 248));
         EXPECT_EQ(PanelPixel(panel, S(200), S(114)), RGB(196, 211, 219));
         EXPECT_EQ(PanelPixel(panel, S(200), S(198)), RGB(196, 211, 219));
         EXPECT_EQ(PanelPixel(panel, S(400), S(150)), RGB(235, 235, 235));
         // The flat field's frame: one line of its own colour, neither panel nor field.
         const COLORREF frameLine = PanelPixel(panel, S(8), S(150));
         EXPECT_NE(frameLine, RGB(236, 245, 248));
         EXPECT_NE(frameLine, RGB(235, 235, 235));
         // This point is four pixels in from okButton's left edge, halfway down its 26-pixel
         // height, so it samples the unlit face.
         EXPECT_EQ(PanelPixel(panel, S(321) + 4, S(202) + S(13)), RGB(209, 218, 238));
         RECT place{};
         GetWindowRect(handle, &place);
         EXPECT_TRUE(testing_win32::SaveScreenArea(place, ScreenshotFile()));
         std::printf("picture of the dialog: %ls\n", ScreenshotFile().c_str());
       },
       [](HWND handle) { PostMessageW(handle, WM_SYSCOMMAND, SC_CLOSE, 0); }});
  dialog->ShowModal();

  // After ShowModal returns, the window must be destroyed, the controller must have dropped its
  // handle, and the owner must be enabled again.
  EXPECT_FALSE(owner_.LeftOpen());
  EXPECT_NE(shown, nullptr) << "the dialog never showed";
  EXPECT_FALSE(IsWindow(shown));
  EXPECT_EQ(window->Handle(), nullptr);
  EXPECT_TRUE(IsWindowEnabled(owner_.Handle()));
}

TEST_F(DetailsDialogTest, TheProgramIconSitsAtOneOneOnThePicture) {
  if (iconIndex_ < 0)
    GTEST_SKIP() << "the shell gave no icon for a program file";
  auto dialog = FilledDialog();
  // The picture is read without showing the dialog; DrawIcon has already painted it.
  const HBITMAP picture = surface_.last->Picture();
  // The first row and column stay the panel's; the icon covers the rest of the picture.
  EXPECT_EQ(PicturePixel(picture, 0, 0), ActiveScheme().panel);
  EXPECT_EQ(PicturePixel(picture, S(20), 0), ActiveScheme().panel);
  EXPECT_EQ(PicturePixel(picture, 0, S(20)), ActiveScheme().panel);
  bool drawn = false;
  // The search stops at the first pixel that differs from the panel colour.
  for (int y = 1; y < S(32) && !drawn; ++y) {
    for (int x = 1; x < S(32) && !drawn; ++x)
      drawn = PicturePixel(picture, x, y) != ActiveScheme().panel;
  }
  EXPECT_TRUE(drawn) << "nothing of the icon is on the picture";
}

TEST_F(DetailsDialogTest, AnIndexWithoutAnImageDrawsNothing) {
  DetailsDialogController dialog(surface_, services_);
  // Both the -1 index and an index beyond the image list must leave the picture untouched.
  for (const int index : {-1, 999})
    dialog.DrawIcon(index);
  const HBITMAP picture = surface_.last->Picture();
  // Every third pixel is sampled, and all must still show the panel colour.
  for (int y = 0; y < S(32); y += 3) {
    for (int x = 0; x < S(32); x += 3)
      ASSERT_EQ(PicturePixel(picture, x, y), ActiveScheme().panel) << x << "," << y;
  }
}

// Enter on the path does nothing; the link shows the file as the edit names it; Enter on
// okButton closes.
TEST_F(DetailsDialogTest, TheLinkShowsTheFileAndEnterOnOkCloses) {
  auto dialog = FilledDialog();
  DetailsDialog* window = surface_.last;
  HWND shown = nullptr;
  owner_.Script({
      [&](HWND handle) {
        shown = handle;
        // WM_NEXTDLGCTL with TRUE moves the focus to the given control the way the dialog manager
        // does. The key is posted, so the dialog's own loop handles it after this step returns.
        SendMessageW(handle, WM_NEXTDLGCTL,
                     reinterpret_cast<WPARAM>(window->Control(W::kProgramPathId)), TRUE);
        PostMessageW(window->Control(W::kProgramPathId), WM_KEYDOWN, VK_RETURN, 0);
      },
      [&](HWND handle) {
        EXPECT_TRUE(IsWindowVisible(handle)) << "Enter on the path closed the dialog";
        const HWND link = window->Control(W::kLocateLinkId);
        // A press and release at (2, 2) inside the link count as one click, which must log exactly
        // one call carrying the UTF-8 path.
        SendMessageW(link, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
        SendMessageW(link, WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
        EXPECT_EQ(log_, (CallLog{"ShowInFileManager " + WideToUtf8(kProgramPath)}));
        // Over the link the pointer is a hand.
        SendMessageW(link, WM_SETCURSOR, reinterpret_cast<WPARAM>(link),
                     MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
        EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, IDC_HAND));
        SendMessageW(handle, WM_NEXTDLGCTL,
                     reinterpret_cast<WPARAM>(window->Control(W::kOkButtonId)), TRUE);
        PostMessageW(window->Control(W::kOkButtonId), WM_KEYDOWN, VK_RETURN, 0);
      },
  });
  dialog->ShowModal();
  EXPECT_FALSE(owner_.LeftOpen()) << "Enter on okButton did not close the dialog";
  EXPECT_FALSE(IsWindow(shown));
}

// Escape closes the dialog wherever the keyboard is in it, as the frame's close button does.
TEST_F(DetailsDialogTest, EscapeClosesTheDialog) {
  // Escape is tried once with okButton focused and once with the path focused; each pass builds
  // and closes its own dialog.
  for (const int focused : {W::kOkButtonId, W::kProgramPathId}) {
    SCOPED_TRACE(focused);
    auto dialog = FilledDialog();
    DetailsDialog* window = surface_.last;
    HWND shown = nullptr;
    owner_.Script({[&](HWND handle) {
      shown = handle;
      const HWND control = window->Control(focused);
      SendMessageW(handle, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(control), TRUE);
      PostMessageW(control, WM_KEYDOWN, VK_ESCAPE, 0);
    }});
    dialog->ShowModal();
    EXPECT_FALSE(owner_.LeftOpen()) << "Escape did not close the dialog";
    EXPECT_FALSE(IsWindow(shown));
    EXPECT_TRUE(IsWindowEnabled(owner_.Handle()));
  }
}

// The pointer over okButton lights its face; leaving, the face is its own colour again.
TEST_F(DetailsDialogTest, OkButtonTracksThePointer) {
  auto dialog = FilledDialog();
  DetailsDialog* window = surface_.last;
  owner_.Script({[&](HWND handle) {
    const HWND ok = window->Control(W::kOkButtonId);
    const HWND panel = window->Control(W::kContentPanelId);
    // This is the same face sample point as in the layout test.
    const int x = S(321) + 4;
    const int y = S(202) + S(13);
    // The move and the leave are sent directly, and each is followed by a synchronous redraw so
    // the pixel reflects the new state.
    SendMessageW(ok, WM_MOUSEMOVE, 0, MAKELPARAM(10, 10));
    RedrawWindow(ok, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    EXPECT_EQ(PanelPixel(panel, x, y), RGB(255, 244, 214));
    SendMessageW(ok, WM_MOUSELEAVE, 0, 0);
    RedrawWindow(ok, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    EXPECT_EQ(PanelPixel(panel, x, y), DetailsDialog::kOkColours.face);
    PostMessageW(handle, WM_SYSCOMMAND, SC_CLOSE, 0);
  }});
  dialog->ShowModal();
  EXPECT_FALSE(owner_.LeftOpen());
}

// Two requests, one after the other: two dialogs, the first closed by a click of okButton, the
// second by the frame's close button; each one goes as it closes.
// Told of another resolution, the open dialog draws its fonts, picture and controls at it and
// keeps its texts and its focus; back at the first one every size is as it was.
TEST_F(DetailsDialogTest, AnOpenDialogFollowsTheResolutionOfItsMonitor) {
  auto dialog = FilledDialog();
  DetailsDialog* window = surface_.last;
  struct Size {
    const char* what;
    int designPixels;
    std::function<int()> pixels;
  };
  // The button's place is measured anew on every call, so it reflects the current resolution.
  const auto okPlace = [&] {
    return PlaceOnPanel(window->Control(W::kOkButtonId), window->Control(W::kContentPanelId));
  };
  // Each entry pairs a design size with a lambda that measures the live value, so the same table
  // is checked after each DPI change.
  const Size sizes[] = {
      {"client width", 425,
       [&] {
         RECT client{};
         GetClientRect(window->Handle(), &client);
         return static_cast<int>(client.right);
       }},
      {"client height", 237,
       [&] {
         RECT client{};
         GetClientRect(window->Handle(), &client);
         return static_cast<int>(client.bottom);
       }},
      {"okButton left", 321, [&] { return static_cast<int>(okPlace().left); }},
      {"okButton width", 97, [&] { return static_cast<int>(okPlace().right - okPlace().left); }},
      {"ProgramName font", 11,
       [&] { return -FontOf(window->Control(W::kProgramNameId)).lfHeight; }},
      {"ProgramPath font", 11,
       [&] { return -FontOf(window->Control(W::kProgramPathId)).lfHeight; }},
      {"picture", kDetailsPictureSize,
       [&] {
         BITMAP picture{};
         GetObjectW(window->Picture(), sizeof(picture), &picture);
         return static_cast<int>(picture.bmWidth);
       }},
  };
  // The window's current rectangle is passed as the suggested one, and the DPI is given in both
  // halves of wParam.
  const auto tellDpi = [](HWND handle, int dpi) {
    RECT place{};
    GetWindowRect(handle, &place);
    SendMessageW(handle, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&place));
  };
  // A DPI of 144 is 1.5 × 96. For example, the client width becomes MulDiv(425, 144, 96) = 637.5,
  // rounded to 638.
  constexpr int kHighDpi = 144;
  owner_.Script(
      {[&](HWND handle) {
         tellDpi(handle, kHighDpi);
         for (const Size& size : sizes)
           EXPECT_EQ(size.pixels(), MulDiv(size.designPixels, kHighDpi, 96)) << size.what;
         EXPECT_EQ(testing_win32::WindowText(window->Control(W::kProgramNameId)), L"app.exe");
         EXPECT_EQ(testing_win32::WindowText(window->Control(W::kProgramPathId)), kProgramPath);
         EXPECT_EQ(GetFocus(), window->Control(W::kOkButtonId));
         // Going back to the first DPI must restore every size exactly, with no drift from
         // rounding twice.
         tellDpi(handle, scale_.Dpi());
         for (const Size& size : sizes)
           EXPECT_EQ(size.pixels(), S(size.designPixels)) << size.what;
       },
       [](HWND handle) { PostMessageW(handle, WM_SYSCOMMAND, SC_CLOSE, 0); }});
  dialog->ShowModal();
  EXPECT_FALSE(owner_.LeftOpen());
}

TEST_F(DetailsDialogTest, EachRequestMakesItsOwnDialogThatGoesAsItCloses) {
  std::vector<HWND> shown;
  for (const bool byButton : {true, false}) {
    // Every pass makes a new controller and window. The first pass closes by okButton (BM_CLICK)
    // and the second by the frame's close command.
    auto dialog = FilledDialog();
    DetailsDialog* window = surface_.last;
    owner_.Script({[&](HWND handle) {
      shown.push_back(handle);
      if (byButton)
        PostMessageW(window->Control(W::kOkButtonId), BM_CLICK, 0, 0);
      else
        PostMessageW(handle, WM_SYSCOMMAND, SC_CLOSE, 0);
    }});
    dialog->ShowModal();
    EXPECT_FALSE(owner_.LeftOpen()) << (byButton ? "okButton" : "the close button");
    ASSERT_FALSE(shown.empty());
    EXPECT_FALSE(IsWindow(shown.back()));
    EXPECT_TRUE(IsWindowEnabled(owner_.Handle()));
  }
  // Exactly one dialog must have shown for each pass.
  ASSERT_EQ(shown.size(), 2u);
}

}  // namespace
}  // namespace halvane
