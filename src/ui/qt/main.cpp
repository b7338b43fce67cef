#include "platform/linux/capabilities.h"
#include "ui/qt/program_entry.h"

int main(int argc, char** argv) {
  // Before anything is loaded: a copy that was given capabilities or a set-user-ID bit runs
  // with the user's rights only. The helper, through polkit, sees the rest.
  halvane::DropPrivilegesUnlessRoot();
  return halvane::RunHalvane(argc, argv);
}
