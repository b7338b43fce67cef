#pragma once
#include "snapshot/tables_unreadable.h"

namespace halvane {

// The text of a read of the tables that failed because the process or the system ran out of
// something: the refresh reports it and keeps the rows it has.
inline constexpr const char* kTablesUnreadable = kTablesUnreadableText;

// Whether `error` (an errno value) says that the process or the system ran out of descriptors
// or memory.
bool IsOutOfResources(int error);

// Throws std::system_error with `what` when `error` (an errno value) says that the process or
// the system ran out of descriptors or memory; returns for any other error. A read that fails
// for such a reason has not found the table empty and must not say so.
void ThrowIfOutOfResources(int error, const char* what = kTablesUnreadable);

}  // namespace halvane
