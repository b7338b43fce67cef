/*
 * Tests how the interface language is chosen. LanguageOfEnvironment takes a lookup function
 * instead of the real environment, so each case supplies its variables as a map. The cases show
 * that LANGUAGE beats LC_ALL, LC_ALL beats LC_MESSAGES and LC_MESSAGES beats LANG; empty values
 * are passed over, only LANGUAGE's first entry decides, and C, POSIX or nothing gives Chinese.
 * LanguageOfSetting turns a configured value into a language or into nothing.
 */
#include "text/ui_language.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace halvane {
namespace {

constexpr UiLanguage zh = UiLanguage::Chinese;
constexpr UiLanguage en = UiLanguage::English;

TEST(UiLanguage, ChoosesByTheFirstNonEmptyVariable) {
  using Environment = std::map<std::string, std::string>;
  const struct {
    Environment environment;
    UiLanguage expected;
  } cases[] = {
      {{}, zh},  // nothing set: the program's own default
      {{{"LANG", "C"}}, zh},
      {{{"LANG", "C.UTF-8"}}, zh},
      {{{"LANG", "POSIX"}}, zh},
      {{{"LANG", "zh_CN.UTF-8"}}, zh},
      {{{"LANG", "zh_TW.Big5"}}, zh},
      {{{"LANG", "ZH_cn"}}, zh},
      {{{"LANG", "en_US.UTF-8"}}, en},
      {{{"LANG", "de_DE@euro"}}, en},
      {{{"LANG", "zu_ZA"}}, en},  // "z" alone is no Chinese
      {{{"LANG", "en_US.UTF-8"}, {"LC_MESSAGES", "zh_CN.UTF-8"}}, zh},
      {{{"LC_MESSAGES", "en_GB"}, {"LC_ALL", "zh_CN"}}, zh},
      {{{"LC_ALL", "en_GB"}, {"LANGUAGE", "zh_CN:en"}}, zh},
      {{{"LC_ALL", "zh_CN.UTF-8"}, {"LANGUAGE", "fr:zh_CN"}}, en},  // LANGUAGE's first entry
      {{{"LC_ALL", "en_US.UTF-8"}, {"LANGUAGE", ":zh_CN"}}, en},    // an empty first entry
      {{{"LC_ALL", ""}, {"LC_MESSAGES", ""}, {"LANG", "en_US"}}, en},
      {{{"LANGUAGE", ""}, {"LANG", "C"}}, zh},
  };
  for (const auto& c : cases) {
    // A missing name gives an empty view, just as a variable set to "" does, so the chooser cannot
    // tell unset from empty.
    const UiLanguage chosen = LanguageOfEnvironment([&c](const char* name) -> std::string_view {
      const auto found = c.environment.find(name);
      return found == c.environment.end() ? std::string_view() : found->second;
    });
    // Printing every name=value pair lets a failing case show its whole environment.
    std::string shown;
    for (const auto& [name, value] : c.environment)
      shown += name + "=" + value + " ";
    EXPECT_EQ(chosen, c.expected) << shown;
  }
}

TEST(UiLanguage, ASettingNamesALanguageOrLeavesTheChoiceToTheSystem) {
  const struct {
    const char* setting;
    std::optional<UiLanguage> expected;
  } cases[] = {{"zh", zh},
               {"en", en},
               {" EN ", en},
               {"Zh", zh},
               {"", std::nullopt},
               {"auto", std::nullopt},
               {"de", std::nullopt},
               {"zh_CN", std::nullopt},
               {"english", std::nullopt}};
  // Surrounding spaces and letter case are ignored, but only the codes zh and en name a language;
  // anything else, including "", "auto" and "zh_CN", gives nullopt.
  for (const auto& c : cases)
    EXPECT_EQ(LanguageOfSetting(c.setting), c.expected) << '"' << c.setting << '"';
}

}  // namespace
}  // namespace halvane
