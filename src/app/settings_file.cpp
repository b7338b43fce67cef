/*
 * Maps option tags to settings keys and picks the settings file's path, preferring the program's
 * own directory.
 */
#include "app/settings_file.h"

#include <array>
#include <filesystem>
#include <system_error>

#include "app/ini_file.h"

namespace halvane {
namespace {

namespace fs = std::filesystem;

constexpr std::array<const char*, 7> kKeysByTag = {
    "ShowLocal", "AutoRefresh", "AlwaysTop", "ShowInfo", "ShowIPv6", "Highlight", "ResolveNames"};

}  // namespace

const char* SettingKeyForTag(int tag) {
  // Tag 1 maps to index 0; tags outside 1 to 7 give null.
  if (tag < 1 || tag > static_cast<int>(kKeysByTag.size()))
    return nullptr;
  return kKeysByTag[static_cast<std::size_t>(tag - 1)];
}

std::string ChooseSettingsFile(const std::string& exeDir, const std::string& userConfigDir,
                               IFileStore& files) {
  const std::string beside = exeDir + kSettingsFileName;
  std::error_code error;
  // If checking for the file fails, it counts as absent and the creation test decides; an empty
  // exeDir goes straight to the user folder.
  if (!exeDir.empty() && (fs::exists(PathFromUtf8(beside), error) || files.CanCreateIn(exeDir))) {
    return beside;
  }
  return PathToUtf8(PathFromUtf8(userConfigDir) / kUserSettingsFolder / kSettingsFileName);
}

}  // namespace halvane
