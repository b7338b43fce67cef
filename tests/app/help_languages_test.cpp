/*
 * Compares the Chinese and English help pages that sit in the source tree. It finds them through
 * the HALVANE_TEST_DATA variable, skipping when that is unset. Both pages must carry the same set
 * of h2 section ids, at least ten of them. Under each language each page must also contain, as
 * plain text, every control caption of the main window translated by Tr into that language.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/main_window_layout.h"
#include "support/ui_language_scope.h"

// The help in both languages: the same sections, and each names the window's controls by the
// captions the window shows in its language.

namespace halvane {
namespace {

// Returns nullopt both when the variable is unset and when the file cannot be opened. The help
// folder is reached from the test data folder by going two levels up into src/app/help.
std::optional<std::string> HelpFile(const char* name) {
  const char* data = std::getenv("HALVANE_TEST_DATA");
  if (data == nullptr)
    return std::nullopt;
  std::optional<std::string> text;
  const std::filesystem::path path =
      std::filesystem::path(data) / ".." / ".." / "src" / "app" / "help" / name;
  std::ifstream file(path, std::ios::binary);
  if (file) {
    std::stringstream bytes;
    bytes << file.rdbuf();
    text = bytes.str();
  }
  return text;
}

std::set<std::string> SectionIds(const std::string& html) {
  std::set<std::string> ids;
  // Only an h2 whose first attribute is id is caught. The capture is the id's value, up to the
  // closing quote.
  const std::regex id(R"re(<h2 id="([^"]+)")re");
  for (auto it = std::sregex_iterator(html.begin(), html.end(), id); it != std::sregex_iterator();
       ++it)
    ids.insert((*it)[1]);
  return ids;
}

TEST(HelpLanguagesTest, BothHelpsHaveTheSameSectionsAndTheWindowsCaptions) {
  // Skipped rather than failed, so a plain run of the test binary outside ctest passes.
  if (std::getenv("HALVANE_TEST_DATA") == nullptr)
    GTEST_SKIP() << "HALVANE_TEST_DATA is not set (run through ctest)";
  const std::optional<std::string> chinese = HelpFile("NetrovaHelp.html");
  const std::optional<std::string> english = HelpFile("NetrovaHelp.en.html");
  ASSERT_TRUE(chinese && english);
  EXPECT_EQ(SectionIds(*chinese), SectionIds(*english));
  EXPECT_GE(SectionIds(*english).size(), 10u);

  std::vector<const char*> captions = {
      kRefreshButton.caption, kEndProButton.caption,   kHelpButton.caption, kShowIpv6Caption,
      kHighlightCaption,      kRefreshIntervalCaption, kResolveNamesCaption};
  // The option box captions join the fixed ones, so adding an option box also demands its caption
  // in both helps.
  for (const OptionBoxInfo& box : kOptionBoxes)
    captions.push_back(box.caption);
  for (const auto& [language, help] :
       {std::pair{UiLanguage::Chinese, *chinese}, std::pair{UiLanguage::English, *english}}) {
    // The scope sets the UI language for this pass, which makes Tr return the caption in that
    // language.
    const UiLanguageScope scope(language);
    for (const char* caption : captions)
      EXPECT_THAT(help, ::testing::HasSubstr(Tr(caption))) << static_cast<int>(language);
  }
}

}  // namespace
}  // namespace halvane
