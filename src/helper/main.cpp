// halvane-helper: the small privileged program that polkit starts for Halvane. It answers the
// requests of the protocol in platform/linux/helper_protocol.h on its standard input and output
// and ends when its input closes.
#include "platform/linux/helper_environment.h"
#include "platform/linux/helper_session.h"
#include "platform/linux/helper_system.h"

int main(int, char** argv) {
  using namespace halvane::helper;
  if (!EnterHelperEnvironment(argv))
    return 1;
  LinuxHelperSystem system;
  return ServeRequests(0, 1, system) == ServeEnd::kInputClosed ? 0 : 1;
}
