#pragma once
#include <gtest/gtest.h>

#include "app/app_urls.h"
#include "fakes/app_fakes.h"
#include "support/temp_dir.h"
#include "ui/win32/main_window.h"
#include "ui/win32/win32_window_surface.h"
#include "ui/win32/windows_app_services.h"

namespace halvane::testing_win32 {

// The main window over fake services at `dpi`, with its program in a folder of its own, as the
// window tests build it; each test's SetUp fills the services and creates the window.
class MainWindowFixture : public ::testing::Test {
 protected:
  MainWindowFixture(const std::string& folderPrefix, int dpi)
      : folder_(folderPrefix),
        window_(controller_, desktop_, smallImages_, largeImages_, DpiScale(dpi)) {}

  test_support::TempDir folder_;
  fakes::CallLog log_;
  fakes::FakeAppServices services_{log_};
  fakes::FakeSystemIcons icons_;
  SystemImageListStore smallImages_;
  SystemImageListStore largeImages_;
  Win32WindowSurface surface_;
  MainWindowController controller_{surface_, services_,
                                   IconBackends{icons_, smallImages_, largeImages_},
                                   DefaultHomeUrl(), DefaultUpdateUrl()};
  WindowsAppServices desktop_;
  MainWindow window_;
};

}  // namespace halvane::testing_win32
