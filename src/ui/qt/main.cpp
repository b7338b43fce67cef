#include "platform/linux/capabilities.h"
#include "platform/linux/descriptor_reserve.h"
#include "platform/linux/process_protection.h"
#include "ui/qt/program_entry.h"

int main(int argc, char** argv) {
  // Before anything is loaded: a copy that was given capabilities or a set-user-ID bit runs
  // with the user's rights only. The helper, through polkit, sees the rest.
  halvane::DropPrivilegesUnlessRoot();
  // Before the helper starts: no other process of the account may borrow its socket.
  halvane::KeepOtherProcessesOut();
  // Before the toolkit opens its own: the reserve gets the lowest descriptor numbers.
  halvane::DescriptorReserve::ForProgram();
  return halvane::RunHalvane(argc, argv);
}
