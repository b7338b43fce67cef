/*
 * Gives the grey hint shown in an empty process cell; the hint texts go through Tr.
 */
#include "view/cell_hint.h"

#include "text/ui_text.h"
#include "view/column_table.h"

namespace halvane {
namespace {
constexpr const char* kKernelHint = "(内核)";
constexpr const char* kAcceptQueueHint = "(等待接受)";
}  // namespace

std::string CellHint(const ConnectionRow* rec, int column) {
  if (rec == nullptr || column != Index(Column::Process))
    return {};
  const ProcessRec& process = *rec->Process;
  // A process with a PID or a name shows that, so it needs no hint.
  if (process.PID || !process.ProcessName.empty())
    return {};
  switch (process.Holder) {
    case HolderKind::kKernel:
      return Tr(kKernelHint);
    case HolderKind::kAcceptQueue:
      return Tr(kAcceptQueueHint);
    case HolderKind::kProcess:
    case HolderKind::kUnreadableOwner:
      break;
  }
  // For an ordinary or unreadable owner, the hint falls back on the owner's user, and it is empty
  // without one.
  if (!process.Owner || process.Owner->User.empty())
    return {};
  return "(" + std::string(process.Owner->User.view()) + ")";
}

}  // namespace halvane
