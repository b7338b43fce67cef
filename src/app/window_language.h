#pragma once
#include "app/app_services.h"
#include "text/ui_language.h"

namespace halvane {

// The language the window speaks from its start on: the one the settings file names
// ("Language" in section [Set]), else `systemLanguage`. Read once, before the window is made.
UiLanguage WindowLanguage(IProgramEnvironment& environment, UiLanguage systemLanguage);

}  // namespace halvane
