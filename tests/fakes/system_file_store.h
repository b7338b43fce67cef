#pragma once
// The store of the system the tests run on, for fakes that work on real files.
#ifdef _WIN32
#include "platform/windows/windows_file_store.h"
#else
#include "platform/linux/linux_file_store.h"
#endif

namespace halvane::fakes {

#ifdef _WIN32
using SystemFileStore = WindowsFileStore;
#else
using SystemFileStore = LinuxFileStore;
#endif

}  // namespace halvane::fakes
