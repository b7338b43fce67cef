#pragma once
#include "app/main_window_controller.h"
#include "ui/qt/icon_backends.h"
#include "ui/qt/linux_app_services.h"
#include "ui/qt/main_window.h"
#include "ui/qt/qt_window_surface.h"
#include "ui/qt/window_translations.h"

namespace halvane {

// The main window with everything it stands on, put together as the program runs it: the
// desktop's icons, the running system's services, the form reading on a thread of its own, and
// the Qt window bound to the form's surface, in the language the settings or the system choose.
// OnCreate is left to the caller.
class HalvaneWindowAssembly {
 public:
  // This machine's window, or with a remote origin a remote host's.
  explicit HalvaneWindowAssembly(RowOrigin origin = {});
  ~HalvaneWindowAssembly();
  HalvaneWindowAssembly(const HalvaneWindowAssembly&) = delete;
  HalvaneWindowAssembly& operator=(const HalvaneWindowAssembly&) = delete;

  MainWindowController& Form() { return controller_; }
  MainWindow& Window() { return window_; }
  LinuxAppServices& Services() { return services_; }
  QtWindowSurface& Surface() { return surface_; }

 private:
  IconNameRegistry iconNames_;
  DesktopSystemIcons systemIcons_;
  PixmapImageStore smallImages_;
  PixmapImageStore largeImages_;
  LinuxAppServices services_;
  WindowTranslations translations_;  // before anything that shows a text
  QtWindowSurface surface_;
  MainWindowController controller_;
  MainWindow window_;
};

}  // namespace halvane
