#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace halvane {

// What a file written whole goes through first: beside it, its name with this appended.
inline constexpr std::string_view kTemporaryFileSuffix = ".tmp";

// The file system as the settings file needs it. Each platform implements it so that no link
// (or reparse point) that another writer of the folder may have planted is ever followed: the
// file's folder may be writable by other accounts.
class IFileStore {
 public:
  virtual ~IFileStore() = default;

  // The bytes of the file at `path`; nothing when it is missing, is a link, is no regular file
  // or cannot be read.
  virtual std::optional<std::string> Read(const std::string& path) = 0;

  // Puts `bytes` in place of the file at `path` (or a link of that name) without a moment where
  // the file is half written: a new temporary file, its name `path` with kTemporaryFileSuffix,
  // takes the bytes, reaches the disk and is renamed over `path`. The file keeps the access
  // rights of a regular file it replaces; a new one gets the usual ones for a new file. False
  // when any step fails; the old file then stays as it was and no temporary file remains.
  virtual bool Replace(const std::string& path, std::string_view bytes) = 0;

  // Whether this program may create a file in `directory`, found out without following any
  // name in it and without leaving any file behind.
  virtual bool CanCreateIn(const std::string& directory) = 0;

  // The line end of the platform's text files, which a new settings file takes.
  virtual std::string_view LineEnd() const { return "\n"; }
};

}  // namespace halvane
