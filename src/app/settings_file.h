#pragma once
#include <stdexcept>
#include <string>

#include "snapshot/file_store.h"

namespace halvane {

inline constexpr const char* kSettingsFileName = "Netrova.ini";
inline constexpr const char* kSettingsSection = "Set";
// The automatic refresh's interval in seconds, in kSettingsSection.
inline constexpr const char* kRefreshSecondsKey = "RefreshSeconds";
// The window's language in kSettingsSection: "zh", "en", or anything else for the system's.
inline constexpr const char* kLanguageKey = "Language";
// The most rows a remote host's refresh may hold, in kSettingsSection: a stream past it is
// stopped.
inline constexpr const char* kRemoteMaxRowsKey = "RemoteMaxRows";
// The main window's place in kSettingsSection: its client area and whether it was maximised.
inline constexpr const char* kWindowLeftKey = "WindowLeft";
inline constexpr const char* kWindowTopKey = "WindowTop";
inline constexpr const char* kWindowWidthKey = "WindowWidth";
inline constexpr const char* kWindowHeightKey = "WindowHeight";
inline constexpr const char* kWindowMaximisedKey = "WindowMaximized";
// Below the user's configuration directory, for a program whose own directory is read-only.
inline constexpr const char* kUserSettingsFolder = "halvane";

// The settings file could not be written.
class SettingsWriteError : public std::runtime_error {
 public:
  explicit SettingsWriteError(const std::string& fileName)
      : std::runtime_error("Unable to write to " + fileName) {}
};

// The key of the option with this tag (1 to 6, as OptionBox), or null for any other tag.
const char* SettingKeyForTag(int tag);

// `exeDir` + "Netrova.ini" when the file already exists there or a file can be created in
// `exeDir` (with its trailing separator); otherwise "Netrova.ini" in the "halvane" folder of
// `userConfigDir`.
std::string ChooseSettingsFile(const std::string& exeDir, const std::string& userConfigDir,
                               IFileStore& files);

}  // namespace halvane
