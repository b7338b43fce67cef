#include "app/main_window_controller.h"

namespace halvane {

// The refresh button and the timer hand over to the refresh control.

void MainWindowController::OnRefreshClicked() {
  refresh_.Request();
}

void MainWindowController::OnRefreshTimer() {
  refresh_.Request();
}

}  // namespace halvane
