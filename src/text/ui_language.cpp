/*
 * Maps locale names, environment variables and a user setting to a UiLanguage. The environment is
 * read through an EnvironmentReader, so any source of values can be passed in; the process
 * versions pass getenv. NamedLanguageOfEnvironment gives nothing when all four variables are
 * empty, and LanguageOfEnvironment then falls back to Chinese.
 */
#include "text/ui_language.h"

#include <array>
#include <cstdlib>
#include <string>

#include "text/ascii_case.h"

namespace halvane {
namespace {

// The language part of a locale name: "zh" of "zh_CN.UTF-8@pinyin".
std::string_view LanguagePart(std::string_view locale) {
  // When none of "_.@" occurs, find_first_of gives npos and substr keeps the whole name: "en"
  // stays "en", "de_DE" gives "de".
  return locale.substr(0, locale.find_first_of("_.@"));
}

std::string_view Trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos)
    return {};
  // Example: for "  en \n", first is 2 and the last non-blank is 3, so the length is 3-2+1 = 2,
  // giving "en". All-blank text returned empty above, so the last position is never npos here.
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

std::string_view ProcessEnvironment(const char* name) {
  const char* value = std::getenv(name);
  // An unset variable reads as empty, just like one set to empty, and the caller skips both.
  return value ? value : "";
}

}  // namespace

UiLanguage LanguageOfLocale(std::string_view locale) {
  const std::string language = AsciiLower(std::string(LanguagePart(locale)));
  // The test runs after lowering, so "C.UTF-8" gives "c" and "POSIX" gives "posix"; "zh_TW" also
  // gives Chinese.
  if (language.empty() || language == "c" || language == "posix" || language == "zh")
    return UiLanguage::Chinese;
  return UiLanguage::English;
}

std::optional<UiLanguage> NamedLanguageOfEnvironment(const EnvironmentReader& environment) {
  constexpr std::array<const char*, 4> kVariables = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
  for (const char* name : kVariables) {
    std::string_view value = environment(name);
    // A value without ':' is kept whole, and "en:zh" gives "en". A value starting with ':' becomes
    // empty, so the next variable is tried.
    value = value.substr(0, value.find(':'));  // LANGUAGE lists languages, the first counts
    if (!value.empty())
      return LanguageOfLocale(value);
  }
  return std::nullopt;
}

UiLanguage LanguageOfEnvironment(const EnvironmentReader& environment) {
  return NamedLanguageOfEnvironment(environment).value_or(UiLanguage::Chinese);
}

UiLanguage LanguageOfProcessEnvironment() {
  return LanguageOfEnvironment(ProcessEnvironment);
}

std::optional<UiLanguage> NamedLanguageOfProcessEnvironment() {
  return NamedLanguageOfEnvironment(ProcessEnvironment);
}

std::optional<UiLanguage> LanguageOfSetting(std::string_view setting) {
  const std::string value = AsciiLower(std::string(Trimmed(setting)));
  if (value == "zh")
    return UiLanguage::Chinese;
  if (value == "en")
    return UiLanguage::English;
  return std::nullopt;
}

}  // namespace halvane
