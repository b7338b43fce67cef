/*
 * Reads the interface language once from the settings file that ChooseSettingsFile picks for the
 * program's folder and the user's configuration directory.
 */
#include "app/window_language.h"

#include "app/ini_file.h"
#include "app/main_window_controller.h"
#include "app/settings_file.h"

namespace halvane {

UiLanguage WindowLanguage(IProgramEnvironment& environment, UiLanguage systemLanguage) {
  const std::string file =
      ChooseSettingsFile(MainWindowController::ProgramDirectory(environment.ProgramFilePath()),
                         environment.UserConfigDirectory(), environment.FileStore());
  const std::optional<std::string> setting =
      IniFile(file, environment.FileStore()).ReadString(kSettingsSection, kLanguageKey);
  // A missing key reads as empty, and a value LanguageOfSetting rejects gives none, so the system
  // language is used in both cases.
  return LanguageOfSetting(setting.value_or("")).value_or(systemLanguage);
}

}  // namespace halvane
