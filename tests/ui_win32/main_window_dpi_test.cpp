// The main window follows the resolution of its monitor: told of 144 DPI it draws everything half
// again as large and takes the place it is given; back at 96 DPI every size is as it was, and the
// changes leave no GDI object behind. A picture of the window at 144 DPI is written.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "desktop_process.h"

#include "app/app_urls.h"
#include "app/main_window_layout.h"
#include "fakes/app_fakes.h"
#include "gdi_object_count.h"
#include "main_window_fixture.h"
#include "support/temp_dir.h"
#include "ui/win32/main_window.h"
#include "ui/win32/win32_window_surface.h"
#include "ui/win32/window_frame.h"
#include "ui/win32/windows_app_services.h"
#include "view/column_table.h"

#ifndef WM_DPICHANGED
#define WM_DPICHANGED 0x02E0
#endif

namespace halvane {
namespace {

namespace fs = std::filesystem;
using W = MainWindow;

constexpr int kDesignDpi = 96;
constexpr int kHighDpi = 144;

fs::path ScreenshotFile() {
  const char* folder = std::getenv("HALVANE_SCREENSHOT_DIR");
  const fs::path directory = folder && *folder ? fs::path(folder) : testing_win32::OwnDirectory();
  return directory / L"halvane-window-144dpi.bmp";
}

RECT WindowPlace(HWND window) {
  RECT place{};
  GetWindowRect(window, &place);
  return place;
}

int HeightOf(HWND window) {
  const RECT place = WindowPlace(window);
  return place.bottom - place.top;
}

int WidthOf(HWND window) {
  const RECT place = WindowPlace(window);
  return place.right - place.left;
}

HFONT FontOf(HWND control) {
  return reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0));
}

// The character height the control's font was asked for, in pixels.
int FontPixels(HWND control) {
  LOGFONTW font{};
  GetObjectW(FontOf(control), sizeof(font), &font);
  return -font.lfHeight;
}

// A main window over fake data sources with four rows, made and shown in this process at
// 96 DPI, and its pixels of a size a change of resolution scales.
class MainWindowDpiTest : public testing_win32::MainWindowFixture {
 protected:
  MainWindowDpiTest() : MainWindowFixture("halvane-dpi-test-", kDesignDpi) {}

  struct Measure {
    const char* what;
    std::function<int()> pixels;
  };

  void SetUp() override {
    if (GetSystemMetrics(SM_CXSCREEN) == 0)
      GTEST_SKIP() << "no desktop to show windows on";
    services_.programFilePath = (folder_.path() / "Halvane.exe").string();
    services_.tables.rows.tcp = {fakes::Tcp(2, "0.0.0.0", 22, "0.0.0.0", 0, 1200),
                                 fakes::Tcp(5, "127.0.0.1", 5432, "127.0.0.1", 40000, 1300),
                                 fakes::Tcp(5, "192.168.1.5", 50000, "93.184.216.34", 443, 1400)};
    services_.tables.rows.udp = {fakes::Udp("0.0.0.0", 68, 4)};
    W::RegisterClass(GetModuleHandleW(nullptr), nullptr, nullptr);
    ASSERT_TRUE(window_.Create(GetModuleHandleW(nullptr)));
    surface_.Bind(&window_);
    controller_.OnCreate();
    ShowWindow(window_.Handle(), SW_SHOWNORMAL);
    Pump();
    ASSERT_GT(ListView_GetItemCount(List()), 0);
  }
  void TearDown() override { surface_.Bind(nullptr); }

  HWND List() { return window_.ViewModel().Handle(); }
  HWND Header() { return ListView_GetHeader(List()); }

  // Every size below is given at 96 DPI in design pixels and scaled as the window's are.
  std::vector<Measure> Measures() {
    return {
        {"row height",
         [this] {
           RECT row{};
           ListView_GetItemRect(List(), 0, &row, LVIR_BOUNDS);
           return static_cast<int>(row.bottom - row.top);
         }},
        {"header height", [this] { return HeightOf(Header()); }},
        {"list font", [this] { return FontPixels(List()); }},
        {"header font", [this] { return FontPixels(Header()); }},
        {"count font", [this] { return FontPixels(window_.Control(W::kProgramCounterId)); }},
        {"check box font", [this] { return FontPixels(window_.Control(W::kShowLocalBoxId)); }},
        {"first column width", [this] { return ListView_GetColumnWidth(List(), 0); }},
        {"second column width", [this] { return ListView_GetColumnWidth(List(), 1); }},
        {"refresh button width", [this] { return WidthOf(window_.Control(W::kRefreshButtonId)); }},
        {"refresh button height",
         [this] { return HeightOf(window_.Control(W::kRefreshButtonId)); }},
        {"help button width", [this] { return WidthOf(window_.Control(W::kHelpButtonId)); }},
        {"check box height", [this] { return HeightOf(window_.Control(W::kShowLocalBoxId)); }},
        {"filter box height", [this] { return HeightOf(window_.Control(W::kFilterBoxId)); }},
    };
  }

  std::vector<int> Measured() {
    std::vector<int> sizes;
    for (const Measure& measure : Measures())
      sizes.push_back(measure.pixels());
    return sizes;
  }

  // What the system sends when the window comes onto a monitor of `dpi`, with the place it
  // suggests there.
  void ChangeDpi(int dpi, const RECT& suggested) {
    RECT place = suggested;
    SendMessageW(window_.Handle(), WM_DPICHANGED, MAKEWPARAM(dpi, dpi),
                 reinterpret_cast<LPARAM>(&place));
    Pump();
  }

  // The smallest place of the window at `dpi` (its frame drawn for that resolution, as the
  // system suggests it) at the work area's top left corner, as much of it as the work area holds.
  RECT SmallestPlaceAt(int dpi) const {
    const SIZE client{MulDiv(W::kMinimumClientWidth, dpi, kDesignDpi),
                      MulDiv(kMainMinimumHeight, dpi, kDesignDpi)};
    const SIZE outer = OuterSizeForClient(window_.Handle(), client, dpi);
    const RECT work = WorkArea();
    return FitToWorkArea(RECT{work.left, work.top, work.left + outer.cx, work.top + outer.cy},
                         work);
  }

  RECT WorkArea() const { return WorkAreaOf(WindowPlace(window_.Handle())); }

  static void Pump() {
    MSG message{};
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
  }
};

TEST_F(MainWindowDpiTest, EverySizeFollowsTheResolutionAndComesBackWithoutDrift) {
  const std::vector<int> atDesign = Measured();
  const RECT designPlace = WindowPlace(window_.Handle());

  const RECT highPlace = SmallestPlaceAt(kHighDpi);
  ChangeDpi(kHighDpi, highPlace);
  const RECT shown = WindowPlace(window_.Handle());
  EXPECT_EQ(shown.left, highPlace.left);
  EXPECT_EQ(shown.top, highPlace.top);
  EXPECT_EQ(shown.right, highPlace.right);
  EXPECT_EQ(shown.bottom, highPlace.bottom);
  const std::vector<int> atHigh = Measured();
  const std::vector<Measure> measures = Measures();
  for (std::size_t i = 0; i < measures.size(); ++i)
    EXPECT_EQ(atHigh[i], MulDiv(atDesign[i], kHighDpi, kDesignDpi)) << measures[i].what;

  RedrawWindow(window_.Handle(), nullptr, nullptr,
               RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  EXPECT_TRUE(testing_win32::SaveScreenArea(shown, ScreenshotFile()));
  std::printf("picture of the window at 144 DPI: %ls\n", ScreenshotFile().c_str());

  ChangeDpi(kDesignDpi, designPlace);
  const std::vector<int> back = Measured();
  for (std::size_t i = 0; i < measures.size(); ++i)
    EXPECT_EQ(back[i], atDesign[i]) << measures[i].what;
}

// Wherever the system suggests, at any resolution, the window stays whole on the work area of
// its monitor, its caption where the pointer reaches it; its smallest size fits there too.
TEST_F(MainWindowDpiTest, TheWindowStaysOnTheWorkAreaAtEveryResolution) {
  const RECT work = WorkArea();
  const RECT designPlace = WindowPlace(window_.Handle());
  EXPECT_GE(designPlace.left, work.left);
  EXPECT_GE(designPlace.top, work.top);
  struct Case {
    int dpi;
    int left, top;  // of the suggested place, from the work area's top left corner
  };
  const Case cases[] = {{96, -61, -26},  {144, -61, -26},   {192, -61, -26},
                        {192, 200, 150}, {144, 5000, 5000}, {96, 10, 10}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.dpi) + " DPI at " + std::to_string(c.left) + "," +
                 std::to_string(c.top));
    const SIZE client{MulDiv(kMainClientWidth, c.dpi, kDesignDpi),
                      MulDiv(kMainClientHeight, c.dpi, kDesignDpi)};
    const SIZE outer = OuterSizeForClient(window_.Handle(), client, c.dpi);
    const int left = work.left + c.left;
    const int top = work.top + c.top;
    ChangeDpi(c.dpi, RECT{left, top, left + outer.cx, top + outer.cy});
    const RECT shown = WindowPlace(window_.Handle());
    EXPECT_GE(shown.left, work.left);
    EXPECT_GE(shown.top, work.top);
    EXPECT_LE(shown.right, work.right);
    EXPECT_LE(shown.bottom, work.bottom);
    // As large as suggested where the work area holds it.
    EXPECT_EQ(shown.right - shown.left, std::min(outer.cx, work.right - work.left));
    EXPECT_EQ(shown.bottom - shown.top, std::min(outer.cy, work.bottom - work.top));
    MINMAXINFO limits{};
    SendMessageW(window_.Handle(), WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));
    EXPECT_LE(limits.ptMinTrackSize.x, work.right - work.left);
    EXPECT_LE(limits.ptMinTrackSize.y, work.bottom - work.top);
  }
  ChangeDpi(kDesignDpi, designPlace);
}

// The place kept from the last run comes back, and onto the work area when its screen went.
TEST_F(MainWindowDpiTest, AKeptPlaceComesBackOnTheWorkArea) {
  const RECT work = WorkArea();
  window_.RestorePlace({{work.left + 30, work.top + 40, 800, 500}, false});
  const auto kept = window_.CurrentPlace();
  EXPECT_EQ(kept.area, (LayoutRect{work.left + 30, work.top + 40, 800, 500}));
  EXPECT_FALSE(kept.maximised);
  EXPECT_EQ(window_.ShowCommand(), SW_SHOWNORMAL);

  window_.RestorePlace({{work.right + 5000, work.bottom + 5000, 800, 500}, true});
  const auto moved = window_.CurrentPlace();
  EXPECT_GE(moved.area.left, work.left);
  EXPECT_GE(moved.area.top, work.top);
  EXPECT_LE(moved.area.Right(), work.right);
  EXPECT_LE(moved.area.Bottom(), work.bottom);
  EXPECT_EQ(window_.ShowCommand(), SW_SHOWMAXIMIZED);
}

// Narrowed as far as it goes at the design resolution, the window still shows every control of
// the top panel and the bottom panel's controls up to the end-process button whole.
TEST_F(MainWindowDpiTest, AtItsSmallestSizeNoControlIsCut) {
  MINMAXINFO limits{};
  SendMessageW(window_.Handle(), WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));
  const RECT place = WindowPlace(window_.Handle());
  SetWindowPos(window_.Handle(), nullptr, place.left, place.top, 100, 100,
               SWP_NOZORDER | SWP_NOACTIVATE);
  Pump();
  EXPECT_EQ(WidthOf(window_.Handle()), limits.ptMinTrackSize.x);
  EXPECT_EQ(HeightOf(window_.Handle()), limits.ptMinTrackSize.y);
  RECT client{};
  GetClientRect(window_.Handle(), &client);
  EXPECT_EQ(client.right, W::kMinimumClientWidth);
  for (const int id :
       {W::kRefreshButtonId, W::kEndProcessButtonId, W::kShowLocalBoxId, W::kAutoRefreshBoxId,
        W::kAlwaysTopBoxId, W::kHelpButtonId, W::kUpdateButtonId, W::kHomePageButtonId,
        W::kOptionsButtonId, W::kFilterBoxId}) {
    SCOPED_TRACE(id);
    RECT control{};
    GetWindowRect(window_.Control(id), &control);
    MapWindowPoints(nullptr, window_.Handle(), reinterpret_cast<POINT*>(&control), 2);
    EXPECT_GE(control.left, 0);
    EXPECT_LE(control.right, client.right);
    EXPECT_LE(control.bottom, client.bottom);
  }
  SetWindowPos(window_.Handle(), nullptr, place.left, place.top, place.right - place.left,
               place.bottom - place.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

TEST(FitToWorkAreaTest, MovesAndShrinksAPlaceIntoTheWorkArea) {
  const RECT work{0, 40, 1380, 860};
  struct Case {
    RECT place;
    RECT fitted;
  };
  const Case cases[] = {
      {{100, 100, 600, 500}, {100, 100, 600, 500}},      // inside: kept
      {{-61, -26, 1441, 900}, {0, 40, 1380, 860}},       // larger on both sides
      {{-61, -26, 739, 474}, {0, 40, 800, 540}},         // off the top left
      {{1000, 700, 1500, 1000}, {880, 560, 1380, 860}},  // off the bottom right
      {{200, 100, 1800, 300}, {0, 100, 1380, 300}},      // too wide only
  };
  for (const Case& c : cases) {
    const RECT fitted = FitToWorkArea(c.place, work);
    EXPECT_EQ(fitted.left, c.fitted.left);
    EXPECT_EQ(fitted.top, c.fitted.top);
    EXPECT_EQ(fitted.right, c.fitted.right);
    EXPECT_EQ(fitted.bottom, c.fitted.bottom);
  }
}

// The user drags a column to 151 pixels at 144 DPI: that is 101 design pixels, the width the
// column has back at 96 DPI and the one the settings file keeps.
TEST_F(MainWindowDpiTest, AWidthTheUserGivesIsKeptInDesignPixels) {
  const RECT designPlace = WindowPlace(window_.Handle());
  ChangeDpi(kHighDpi, SmallestPlaceAt(kHighDpi));
  constexpr int kPosition = 1;
  constexpr int kDraggedPixels = 151;
  constexpr int kDesignWidth = 101;
  ListView_SetColumnWidth(List(), kPosition, kDraggedPixels);
  HDITEMW item{};
  item.mask = HDI_WIDTH;
  item.cxy = kDraggedPixels;
  NMHEADERW drag{};
  drag.hdr.hwndFrom = Header();
  drag.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(Header()));
  drag.hdr.code = HDN_ENDTRACKW;
  drag.iItem = kPosition;
  drag.pitem = &item;
  SendMessageW(List(), WM_NOTIFY, drag.hdr.idFrom, reinterpret_cast<LPARAM>(&drag));

  ChangeDpi(kDesignDpi, designPlace);
  EXPECT_EQ(ListView_GetColumnWidth(List(), kPosition), kDesignWidth);
  ChangeDpi(kHighDpi, SmallestPlaceAt(kHighDpi));
  EXPECT_EQ(ListView_GetColumnWidth(List(), kPosition), MulDiv(kDesignWidth, kHighDpi, kDesignDpi));

  controller_.OnClose();
  std::string settings;
  if (FILE* in = _wfopen((folder_.path() / L"Netrova.ini").c_str(), L"rb")) {
    char buffer[4096];
    for (std::size_t n; (n = fread(buffer, 1, sizeof(buffer), in)) > 0;)
      settings.append(buffer, n);
    fclose(in);
  }
  const ColumnInfo& column =
      ViewColumns()[static_cast<std::size_t>(window_.ViewModel().ShownColumn(kPosition))];
  ASSERT_NE(column.fieldName, nullptr);
  EXPECT_NE(settings.find(std::string(column.fieldName) + ":" + std::to_string(kDesignWidth)),
            std::string::npos)
      << settings;
}

TEST_F(MainWindowDpiTest, TheOldFontsGoAndTheGdiObjectsDoNotGrowOverTenRoundTrips) {
  const RECT designPlace = WindowPlace(window_.Handle());
  const RECT highPlace = SmallestPlaceAt(kHighDpi);
  const std::vector<HFONT> before = {FontOf(List()), FontOf(Header()),
                                     FontOf(window_.Control(W::kProgramCounterId))};
  ChangeDpi(kHighDpi, highPlace);
  for (const HFONT old : before)
    EXPECT_EQ(GetObjectType(old), 0u) << "a font of the old scale is still there";
  ChangeDpi(kDesignDpi, designPlace);

  const int objects = testing_win32::GdiObjectCount();
  if (objects < 0)
    GTEST_SKIP() << "this system counts no GDI objects";
  for (int trip = 0; trip < 10; ++trip) {
    ChangeDpi(kHighDpi, highPlace);
    ChangeDpi(kDesignDpi, designPlace);
  }
  std::printf("GDI objects: %d before, %d after ten round trips\n", objects,
              testing_win32::GdiObjectCount());
  EXPECT_LE(testing_win32::GdiObjectCount(), objects);
}

}  // namespace
}  // namespace halvane
