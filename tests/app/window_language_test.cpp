/*
 * Checks how the window picks its language: a Language key in the [Set] section of the settings
 * file beside the program wins over the system's language, and the help document opened follows
 * the language current when Help is clicked.
 */
#include "app/window_language.h"

#include <optional>

#include "main_window_fixture.h"
#include "support/ui_language_scope.h"

namespace halvane {
namespace {

class WindowLanguageTest : public FormTest {};

// Spaces around '=' and CR LF endings are accepted; an empty or unknown value, or the key under
// another section, falls back to the system's language.
TEST_F(WindowLanguageTest, TheSettingsFileOverridesTheSystemsLanguage) {
  const struct {
    std::optional<std::string> file;  // the settings file beside the program; none: no file
    UiLanguage system;
    UiLanguage expected;
  } cases[] = {
      {std::nullopt, UiLanguage::English, UiLanguage::English},
      {std::nullopt, UiLanguage::Chinese, UiLanguage::Chinese},
      {"[Set]\nLanguage=en\n", UiLanguage::Chinese, UiLanguage::English},
      {"[Set]\r\nLanguage = zh\r\n", UiLanguage::English, UiLanguage::Chinese},
      {"[Set]\nLanguage=\n", UiLanguage::English, UiLanguage::English},
      {"[Set]\nLanguage=fr\n", UiLanguage::Chinese, UiLanguage::Chinese},
      {"[Columns]\nLanguage=en\n", UiLanguage::Chinese, UiLanguage::Chinese},
  };
  for (const auto& c : cases) {
    // Every case writes or removes the file first, so no case sees the file of the one before.
    if (c.file)
      WriteFileBytes(IniBeside(), *c.file);
    else
      fs::remove(IniBeside());
    EXPECT_EQ(WindowLanguage(services, c.system), c.expected) << c.file.value_or("(none)");
  }
}

// The first click falls under an English scope and opens the .en page; the second, after the scope
// ends, opens the default page, so the choice is made at each click and not at OnCreate.
TEST_F(WindowLanguageTest, TheHelpIsTheOneOfTheWindowsLanguage) {
  Form().OnCreate();
  {
    const UiLanguageScope english(UiLanguage::English);
    Form().OnLinkClicked(LinkButton::Help);
  }
  Form().OnLinkClicked(LinkButton::Help);
  EXPECT_THAT(services.openedDocuments, ::testing::ElementsAre(ExeDir() + "NetrovaHelp.en.html",
                                                               ExeDir() + "NetrovaHelp.html"));
}

}  // namespace
}  // namespace halvane
