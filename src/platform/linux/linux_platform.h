#pragma once
#include <memory>

#include "snapshot/table_sources.h"

namespace halvane {

class PrivilegedAccess;

// The connection tables and process identity of the running Linux system. With `privileged`
// and while its helper works, the owners, names and programs of every account's processes come
// through it; otherwise only what this process may read.
std::unique_ptr<IConnectionTables> MakeLinuxConnectionTables(
    std::shared_ptr<PrivilegedAccess> privileged = nullptr);
std::unique_ptr<IProcessIdentity> MakeLinuxProcessIdentity(
    std::shared_ptr<PrivilegedAccess> privileged = nullptr);

}  // namespace halvane
