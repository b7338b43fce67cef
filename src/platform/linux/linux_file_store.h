#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "snapshot/file_store.h"

namespace halvane {

// The settings file's store on Linux. The file is read without following a link; the
// temporary file is created anew (O_EXCL, O_NOFOLLOW) in the file's folder, an earlier name in
// its way being removed, never what a link points to; it takes its access rights on the open
// descriptor, is synced and renamed over the file. Whether a folder takes files is asked of the
// kernel (faccessat) rather than tried with a probe file.
class LinuxFileStore : public IFileStore {
 public:
  std::optional<std::string> Read(const std::string& path) override;
  bool Replace(const std::string& path, std::string_view bytes) override;
  bool CanCreateIn(const std::string& directory) override;
};

}  // namespace halvane
