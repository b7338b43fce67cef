/*
 * Tests the translation layer. Tr returns the Chinese source under Chinese and the English
 * catalogue entry under English, and TrFormat fills the markers %1 … %9. Each English catalogue
 * entry is checked for being finished, for keeping its markers, accelerators and line end, and for
 * being listed once. LiteralReader, a small C++ lexer, pulls every literal with Chinese characters
 * out of the sources under src, and the last test requires those texts and the catalogue's sources
 * to match in both directions. UiLanguageScope sets the language for a test and restores it
 * afterwards.
 */
#include "text/ui_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/ui_language_scope.h"

namespace halvane {
namespace {

TEST(UiText, ChineseIsTheSourceAndEnglishComesFromTheCatalogue) {
  {
    // The brace ends this scope, so Chinese is undone before the English scope begins.
    const UiLanguageScope chinese(UiLanguage::Chinese);
    EXPECT_STREQ(Tr("刷新"), "刷新");
  }
  const UiLanguageScope english(UiLanguage::English);
  EXPECT_STREQ(Tr("刷新"), "Refresh");
  EXPECT_STREQ(Tr("没有这个文本"), "没有这个文本");  // no translation: the source
  // An ASCII source also comes back unchanged under English.
  EXPECT_STREQ(Tr("Email:"), "Email:");
}

TEST(UiText, FormatFillsTheMarkersOnce) {
  const UiLanguageScope chinese(UiLanguage::Chinese);
  // The rows show that a marker is replaced wherever it occurs, that text put in from an argument
  // is not scanned again, and that only % followed by 1–9 with a matching argument counts as a
  // marker.
  const struct {
    const char* text;
    std::vector<std::string> args;
    const char* expected;
  } cases[] = {
      {"第%1行：%2", {"7", "坏"}, "第7行：坏"},
      {"%2 和 %1", {"a", "b"}, "b 和 a"},
      {"%1%1", {"x"}, "xx"},
      {"%1", {"%2"}, "%2"},      // an argument's marker stays
      {"%1 %2", {"a"}, "a %2"},  // a marker without an argument stays
      {"100%", {"a"}, "100%"},
      {"%0 %a", {"a"}, "%0 %a"},
  };
  for (const auto& c : cases) {
    // The arguments go in as a braced list of fixed length, so the one- and two-argument rows need
    // separate calls.
    const std::string result = c.args.size() == 1 ? TrFormat(c.text, {c.args[0]})
                                                  : TrFormat(c.text, {c.args[0], c.args[1]});
    EXPECT_EQ(result, c.expected) << c.text;
  }
  const UiLanguageScope english(UiLanguage::English);
  // Under English the translation is looked up first and the markers are then filled in that
  // translation.
  EXPECT_EQ(TrFormat("刷新编号不连续：应为 %1，收到 %2，可能丢失了数据", {"3", "5"}),
            "refresh numbers not consecutive: expected 3, got 5; data may have been lost");
}

// The markers %1 … %9 a text holds, in order of their digits.
std::multiset<char> Markers(std::string_view text) {
  // A multiset counts repeats: "%1%1" gives two 1s, so a translation must use a marker as often as
  // its source does.
  std::multiset<char> markers;
  // The loop stops one short of the end, so a trailing % is never paired with a byte past the
  // text; "100%" yields no markers.
  for (std::size_t i = 0; i + 1 < text.size(); ++i)
    if (text[i] == '%' && text[i + 1] >= '1' && text[i + 1] <= '9')
      markers.insert(text[i + 1]);
  return markers;
}

std::size_t Count(std::string_view text, std::string_view part) {
  std::size_t count = 0;
  // The search resumes after the whole match, so matches never overlap: Count("&&&", "&&") finds
  // one at 0, then nothing from 2, and gives 1.
  for (std::size_t at = text.find(part); at != std::string_view::npos;
       at = text.find(part, at + part.size()))
    ++count;
  return count;
}

TEST(UiText, EveryEntryIsFinishedAndKeepsItsMarkers) {
  std::set<std::string_view> sources;
  for (const CatalogueEntry& entry : EnglishCatalogue()) {
    EXPECT_TRUE(entry.finished) << entry.source;
    EXPECT_FALSE(entry.translation.empty()) << entry.source;
    EXPECT_EQ(Markers(entry.source), Markers(entry.translation)) << entry.source;
    // A menu's accelerator stays one accelerator; a text ending a line keeps ending it.
    EXPECT_EQ(Count(entry.source, "&"), Count(entry.translation, "&")) << entry.source;
    EXPECT_EQ(entry.source.ends_with('\n'), entry.translation.ends_with('\n')) << entry.source;
    // insert reports false for a source it has already seen, so a duplicated source fails here.
    EXPECT_TRUE(sources.insert(entry.source).second) << "twice: " << entry.source;
  }
}

// ---- The texts of the code: every string literal with a Chinese character, adjacent literals
// joined, read by a small lexer of C++ that knows comments, character and raw string literals.

bool HasChinese(std::string_view text) {
  // U+4E00 … U+9FFF: UTF-8 lead byte E4 … E9.
  return std::any_of(text.begin(), text.end(), [](char c) {
    // UTF-8 continuation bytes lie in 80…BF, so a byte in E4…E9 can only start a three-byte
    // character, and one such byte marks the literal.
    const auto byte = static_cast<unsigned char>(c);
    return byte >= 0xE4 && byte <= 0xE9;
  });
}

// Maps the character after a backslash: only n and t become control characters, and any other
// character stands for itself, so \x41 comes out as x followed by 41.
char Unescaped(char c) {
  switch (c) {
    case 'n':
      return '\n';
    case 't':
      return '\t';
    default:
      return c;  // \" \\ \'
  }
}

// Walks the code once, using at_ as the cursor. Comments and character literals are stepped over
// and string literals are read into literals_. joinable_ records whether only blanks lie between
// this literal and the previous one, in which case the two are joined.
class LiteralReader {
 public:
  explicit LiteralReader(std::string code) : code_(std::move(code)) {}

  std::vector<std::string> Literals() {
    while (at_ < code_.size()) {
      // Skip leaves joinable_ untouched, so literals separated only by a comment are still joined,
      // as C++ does.
      if (Skip("//", "\n") || Skip("/*", "*/"))
        continue;
      if (code_[at_] == '\'') {
        // SkipCharacter stops on the closing quote and the ++at_ below steps past it, so a '"'
        // never opens a string.
        SkipCharacter();
      } else if (StartsLiteral()) {
        ReadLiteral();
        // ReadLiteral has already moved at_ past the literal, so the loop must not advance again.
        continue;
      } else if (!std::isspace(static_cast<unsigned char>(code_[at_]))) {
        joinable_ = false;
      }
      ++at_;
    }
    return literals_;
  }

 private:
  bool Skip(std::string_view open, std::string_view close) {
    if (code_.compare(at_, open.size(), open) != 0)
      return false;
    const std::size_t end = code_.find(close, at_ + open.size());
    // An unclosed comment runs to the end of the code.
    at_ = end == std::string::npos ? code_.size() : end + close.size();
    return true;
  }
  void SkipCharacter() {
    // A backslash skips the next char, so '\'' does not end at its escaped quote.
    for (++at_; at_ < code_.size() && code_[at_] != '\''; ++at_)
      if (code_[at_] == '\\')
        ++at_;
  }
  bool StartsLiteral() const {
    if (code_[at_] != '"' && code_[at_] != 'L' && code_[at_] != 'R' && code_[at_] != 'u')
      return false;
    // A letter, digit or underscore before the L, R or u means it ends an identifier, so it cannot
    // begin a prefix.
    const bool wordBefore = at_ > 0 && (std::isalnum(static_cast<unsigned char>(code_[at_ - 1])) ||
                                        code_[at_ - 1] == '_');
    if (wordBefore)
      return false;
    for (const char* prefix : {"\"", "L\"", "u8\"", "R\"", "LR\"", "u8R\""})
      if (code_.compare(at_, std::strlen(prefix), prefix) == 0)
        return true;
    return false;
  }
  void ReadLiteral() {
    const std::size_t quote = code_.find('"', at_);
    // The literal is raw only when an R sits just before the quote and belongs to the matched
    // prefix.
    const bool raw = code_[quote - 1] == 'R' && quote > at_;
    std::string text;
    if (raw) {
      const std::size_t open = code_.find('(', quote);
      // The delimiter between the quote and '(' builds the closing sequence: for R"x(…)x" the
      // close is )x".
      const std::string close = ")" + code_.substr(quote + 1, open - quote - 1) + "\"";
      const std::size_t end = code_.find(close, open);
      text = code_.substr(open + 1, end - open - 1);
      at_ = end + close.size();
    } else {
      std::size_t i = quote + 1;
      for (; i < code_.size() && code_[i] != '"'; ++i)
        text += code_[i] == '\\' ? Unescaped(code_[++i]) : code_[i];
      at_ = i + 1;
    }
    if (joinable_ && !literals_.empty())
      literals_.back() += text;
    else
      literals_.push_back(text);
    // Set after every literal; the next non-blank character other than a comment or a character
    // literal clears it.
    joinable_ = true;
  }

  std::string code_;
  std::size_t at_ = 0;
  bool joinable_ = false;  // only blanks since the last literal
  std::vector<std::string> literals_;
};

TEST(UiText, LiteralReaderJoinsAdjacentLiteralsAndSkipsComments) {
  // Covers a literal inside a line comment and inside a block comment, a char literal holding a
  // quote, an L prefix, a raw literal with a delimiter, and two literals separated by a comma,
  // which stay apart.
  const std::string code =
      "// \"注释\"\nconst char* a = \"一\" \"二\\n\";  /* \"三\" */ char q = '\"';\n"
      "auto b = L\"四\"; auto c = R\"x(五\"六)x\"; f(\"七\", \"八\");";
  const std::vector<std::string> expected = {"一二\n", "四", "五\"六", "七", "八"};
  EXPECT_EQ(LiteralReader(code).Literals(), expected);
}

std::set<std::string> ChineseTextsOfTheCode() {
  std::set<std::string> texts;
  // HALVANE_SOURCE_DIR comes from the build; every .h and .cpp under its src folder is read.
  for (const auto& entry :
       std::filesystem::recursive_directory_iterator(std::string(HALVANE_SOURCE_DIR) + "/src")) {
    const std::string extension = entry.path().extension().string();
    if (extension != ".h" && extension != ".cpp")
      continue;
    // Binary mode keeps the file's bytes as written, and the set keeps each text once however
    // often it is used.
    std::ifstream file(entry.path(), std::ios::binary);
    std::stringstream code;
    code << file.rdbuf();
    for (std::string& literal : LiteralReader(code.str()).Literals())
      if (HasChinese(literal))
        texts.insert(std::move(literal));
  }
  return texts;
}

TEST(UiText, EveryChineseTextOfTheCodeHasItsEnglishAndEveryEntryIsUsed) {
  const std::set<std::string> code = ChineseTextsOfTheCode();
  // Requiring more than 100 texts makes the test fail if the scan finds next to nothing, for
  // example in a wrong directory.
  ASSERT_GT(code.size(), 100u);
  std::set<std::string> catalogue;
  for (const CatalogueEntry& entry : EnglishCatalogue())
    catalogue.emplace(entry.source);
  for (const std::string& text : code)
    EXPECT_TRUE(catalogue.count(text)) << "no English in translations/halvane_en.ts for: " << text;
  // The reverse check fails for catalogue entries whose source no longer appears in the code.
  for (const std::string& text : catalogue)
    EXPECT_TRUE(code.count(text)) << "not in the code any more: " << text;
}

}  // namespace
}  // namespace halvane
