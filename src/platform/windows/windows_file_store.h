#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "snapshot/file_store.h"

namespace halvane {

// The settings file's store on Windows. The file is read without following a link (symbolic
// link, junction: a reparse point that names another file); the temporary file is created anew
// (CREATE_NEW on the reparse point itself, never through it) beside the file, an earlier name in
// its way being deleted, never what a link points to; it is flushed and moved over the file
// (MoveFileEx). Whether a folder takes files is tried with a probe file of a fresh name that
// deletes itself on close, in a folder that is itself no link (a folder reached through a
// symbolic link or junction takes none); the probe is gone when the answer comes.
class WindowsFileStore : public IFileStore {
 public:
  std::optional<std::string> Read(const std::string& path) override;
  bool Replace(const std::string& path, std::string_view bytes) override;
  bool CanCreateIn(const std::string& directory) override;
  // Windows' text files end their lines in CR LF.
  std::string_view LineEnd() const override { return "\r\n"; }
};

}  // namespace halvane
