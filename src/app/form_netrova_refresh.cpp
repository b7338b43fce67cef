#include "app/form_netrova.h"

namespace halvane {

// The refresh button and the timer hand over to the refresh control.

void TFormNetrova::BTNRefreshClick() {
  refresh_.Request();
}

void TFormNetrova::Timer1Timer() {
  refresh_.Request();
}

}  // namespace halvane
