/*
 * Reads or sets one key of an INI file by loading its whole text through the file store, editing
 * that text with IniReadValue or IniWithValue, and handing the result to the store's Replace. A
 * write first creates the file's folder when it is missing; paths pass between UTF-8 text and
 * std::filesystem through std::u8string.
 */
#include "app/ini_file.h"

#include <filesystem>
#include <system_error>

namespace halvane {
namespace {

namespace fs = std::filesystem;

bool EnsureFolderOf(const fs::path& file) {
  const fs::path folder = file.parent_path();
  if (folder.empty())
    return true;
  std::error_code error;
  if (fs::is_directory(folder, error))
    return true;
  fs::create_directories(folder, error);
  return !error && fs::is_directory(folder, error);
}

}  // namespace

fs::path PathFromUtf8(std::string_view utf8) {
  return fs::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string PathToUtf8(const fs::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

std::optional<std::string> IniFile::ReadString(std::string_view section,
                                               std::string_view key) const {
  const auto text = files_.Read(path_);
  if (!text)
    return std::nullopt;
  return IniReadValue(*text, section, key);
}

bool IniFile::WriteString(std::string_view section, std::string_view key,
                          std::string_view value) const {
  if (!EnsureFolderOf(PathFromUtf8(path_)))
    return false;
  // A file that cannot be read counts as empty, so the write holds only the new key.
  const std::string old = files_.Read(path_).value_or("");
  return files_.Replace(path_, IniWithValue(old, section, key, value, files_.LineEnd()));
}

}  // namespace halvane
