#pragma once
#include <functional>
#include <optional>
#include <string_view>

namespace halvane {

// The languages the program speaks. Chinese is the language its texts are written in.
enum class UiLanguage { Chinese, English };

// The language a locale name asks for: Chinese for "zh…", for "C" and "POSIX" (the program's
// own default) and for an empty name; English for any other language.
UiLanguage LanguageOfLocale(std::string_view locale);

// Reads a variable of the environment: its value, or an empty text when it is not set.
using EnvironmentReader = std::function<std::string_view(const char* name)>;

// The language the environment asks for: the first non-empty of LANGUAGE (its first entry),
// LC_ALL, LC_MESSAGES and LANG, as LanguageOfLocale reads it.
UiLanguage LanguageOfEnvironment(const EnvironmentReader& environment);

// The language the environment names, where one of those variables is set; nothing otherwise.
std::optional<UiLanguage> NamedLanguageOfEnvironment(const EnvironmentReader& environment);

// LanguageOfEnvironment of this process's environment.
UiLanguage LanguageOfProcessEnvironment();
// NamedLanguageOfEnvironment of this process's environment.
std::optional<UiLanguage> NamedLanguageOfProcessEnvironment();

// The language a setting names: "zh" or "en" (any case, blanks around ignored); nothing for
// an empty or any other value, which leaves the choice to the system.
std::optional<UiLanguage> LanguageOfSetting(std::string_view setting);

}  // namespace halvane
