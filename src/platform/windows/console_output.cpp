#include "platform/windows/console_output.h"

#include <windows.h>

namespace halvane {

void UseUtf8ConsoleOutput() {
  SetConsoleOutputCP(CP_UTF8);
}

}  // namespace halvane
