/*
 * Tests the two text functions under IniFile. IniReadValue finds a key's value in a section, and
 * IniWithValue returns the text with one key set. Reading trims blanks, ignores case, skips a byte
 * order mark, uses the first matching section and key, and treats lines starting with ; or # as
 * comments. Writing changes only the value of the first matching key and copies every other byte
 * as it was. A new key goes after the section's last non-blank line, and a new section goes at the
 * end, using the line end the text already has.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/ini_file.h"

namespace halvane {
namespace {

// Each read case looks up the same key, so only the text and the expected value differ.
struct ReadCase {
  const char* name;
  std::string text;
  std::optional<std::string> value;  // of key "ShowInfo" in section "Set"
};

class IniReadTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(IniReadTest, FindsTheValue) {
  EXPECT_EQ(IniReadValue(GetParam().text, "Set", "ShowInfo"), GetParam().value);
}

// Blanks around the header name, the key and the value are trimmed, so "0x1" is read. Everything
// after the first "=" is the value. Only the first [Set] is searched, which is why
// FirstSectionWins finds nothing.
INSTANTIATE_TEST_SUITE_P(
    Texts, IniReadTest,
    ::testing::Values(ReadCase{"Plain", "[Set]\nShowInfo=1\n", "1"},
                      ReadCase{"NamesIgnoreCase", "[sET]\nshowINFO=1\n", "1"},
                      ReadCase{"BlanksTrimmed", "  [ Set ]  \n\t ShowInfo \t=  0x1 \t\n", "0x1"},
                      ReadCase{"CrLf", "[Set]\r\nShowInfo=0\r\n", "0"},
                      ReadCase{"NoFinalNewline", "[Set]\nShowInfo=2", "2"},
                      ReadCase{"EmptyValue", "[Set]\nShowInfo=\n", ""},
                      ReadCase{"ValueWithEquals", "[Set]\nShowInfo=a=b\n", "a=b"},
                      ReadCase{"ByteOrderMark", "\xEF\xBB\xBF[Set]\nShowInfo=1\n", "1"},
                      ReadCase{"FirstKeyWins", "[Set]\nShowInfo=1\nShowInfo=0\n", "1"},
                      ReadCase{"FirstSectionWins", "[Set]\nA=1\n[Set]\nShowInfo=0\n", std::nullopt},
                      ReadCase{"OtherSection", "[Other]\nShowInfo=1\n[Set]\n", std::nullopt},
                      ReadCase{"BeforeAnySection", "ShowInfo=1\n[Set]\n", std::nullopt},
                      ReadCase{"CommentedOut", "[Set]\n;ShowInfo=1\n#ShowInfo=1\n", std::nullopt},
                      ReadCase{"LongerKeyName", "[Set]\nShowInfoX=1\n", std::nullopt},
                      ReadCase{"EmptyText", "", std::nullopt}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

// The section is always "Set"; key and value vary with the case.
struct WriteCase {
  const char* name;
  std::string before;
  std::string key;
  std::string value;
  std::string after;
};

class IniWriteTest : public ::testing::TestWithParam<WriteCase> {};

TEST_P(IniWriteTest, ChangesOnlyTheKey) {
  const WriteCase& c = GetParam();
  EXPECT_EQ(IniWithValue(c.before, "Set", c.key, c.value), c.after);
}

// A new key goes after the last non-blank line of its section, so blank lines before [Next] stay
// after it. When a present key is replaced, only the value's text changes: in "A=  " the trailing
// blanks stay and give "A=1  ".
INSTANTIATE_TEST_SUITE_P(
    Texts, IniWriteTest,
    ::testing::Values(
        WriteCase{"NewFile", "", "ShowInfo", "1", "[Set]\nShowInfo=1\n"},
        WriteCase{"NewKeyAtEndOfSection", "[Set]\nA=1\n", "B", "0", "[Set]\nA=1\nB=0\n"},
        WriteCase{"NewKeyBeforeBlankLinesAndNextSection", "[Set]\r\nA=1\r\n\r\n[Next]\r\nB=2\r\n",
                  "C", "1", "[Set]\r\nA=1\r\nC=1\r\n\r\n[Next]\r\nB=2\r\n"},
        WriteCase{"NewKeyInEmptySection", "[Set]\n[Next]\n", "A", "1", "[Set]\nA=1\n[Next]\n"},
        WriteCase{"NewKeyAfterLastLineWithoutNewline", "[Set]\nA=1", "B", "0", "[Set]\nA=1\nB=0\n"},
        WriteCase{"NewKeyAfterHeaderWithoutNewline", "[Set]", "B", "0", "[Set]\nB=0\n"},
        WriteCase{"NewSectionAtEnd", "[Other]\nx=1\n", "A", "1", "[Other]\nx=1\n[Set]\nA=1\n"},
        WriteCase{"NewSectionAfterLastLineWithoutNewline", "[Other]\r\nx=1", "A", "1",
                  "[Other]\r\nx=1\r\n[Set]\r\nA=1\r\n"},
        WriteCase{"PresentKeyInPlace", "[Set]\nA=1\nB=1\nC=1\n", "B", "0",
                  "[Set]\nA=1\nB=0\nC=1\n"},
        WriteCase{"PresentKeyKeepsSpellingAndBlanks", "[sEt]\r\n  showinfo = 0x1  \r\n", "ShowInfo",
                  "1", "[sEt]\r\n  showinfo = 1  \r\n"},
        WriteCase{"PresentEmptyValue", "[Set]\nA=  \n", "A", "1", "[Set]\nA=1  \n"},
        WriteCase{"PresentKeyLastLineWithoutNewline", "[Set]\nA=0", "A", "1", "[Set]\nA=1"},
        WriteCase{"OtherLinesByteForByte",
                  "; Halvane\r\n[Other]\r\nA=0\r\n\r\n[Set]\r\n\tx y z\r\nA=0\r\n  # note \r\n\r\n"
                  "[Tail]\r\nA=1",
                  "A", "1",
                  "; Halvane\r\n[Other]\r\nA=0\r\n\r\n[Set]\r\n\tx y z\r\nA=1\r\n  # note \r\n\r\n"
                  "[Tail]\r\nA=1"},
        WriteCase{"NewKeyAfterCommentLine", "[Set]\nA=1\n; end\n\n", "B", "1",
                  "[Set]\nA=1\n; end\nB=1\n\n"},
        WriteCase{"FirstOfDuplicateKeys", "[Set]\nA=1\nA=1\n", "A", "0", "[Set]\nA=0\nA=1\n"},
        WriteCase{"CommentIsNoKey", "[Set]\n;A=1\n", "A", "0", "[Set]\n;A=1\nA=0\n"},
        // A last line that ends in a bare CR keeps it: CR LF after it, not an LF that would
        // make one line end of the two.
        WriteCase{"NewKeyAfterBareCr", "[Set]\nA=1\r", "B", "0", "[Set]\nA=1\r\r\nB=0\n"},
        WriteCase{"NewKeyAfterBareCrInCrLfText", "[Set]\r\nA=1\r", "B", "0",
                  "[Set]\r\nA=1\r\r\nB=0\r\n"},
        WriteCase{"NewKeyInBareCrText", "[Set]\rA=1\r", "B", "0", "[Set]\rA=1\r\r\nB=0\n"},
        WriteCase{"NewSectionAfterBareCr", "[Other]\nx=1\r", "A", "1",
                  "[Other]\nx=1\r\r\n[Set]\nA=1\n"},
        WriteCase{"NewKeyInMixedText", "[Set]\r\nA=1\nB=2\r", "C", "1",
                  "[Set]\r\nA=1\nB=2\r\r\nC=1\r\n"}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

// The platform's line end goes into a text that has none yet; a text with line ends keeps its own.
TEST(IniNewTextLineEnd, OnlyATextWithoutLineEndsTakesThePlatformsOne) {
  struct Case {
    std::string before;
    std::string lineEnd;
    std::string after;
  };
  // Only the empty text and the lone "[Set]" lack a line end and take the one passed in. The text
  // with LF keeps LF although CRLF was passed, and the text with CRLF keeps CRLF although LF was
  // passed.
  const Case cases[] = {
      {"", "\r\n", "[Set]\r\nA=1\r\n"},
      {"", "\n", "[Set]\nA=1\n"},
      {"[Set]", "\r\n", "[Set]\r\nA=1\r\n"},
      {"[Other]\nx=1\n", "\r\n", "[Other]\nx=1\n[Set]\nA=1\n"},
      {"[Set]\r\nB=2\r\n", "\n", "[Set]\r\nB=2\r\nA=1\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.before);
    // The fifth argument is the platform line end for a text that has none yet.
    EXPECT_EQ(IniWithValue(c.before, "Set", "A", "1", c.lineEnd), c.after);
  }
}

// Files of every line-end style, each with other keys that a write must leave as they read.
class IniOtherKeysTest : public ::testing::TestWithParam<std::string> {};

// For each of the six keys and both values, the written key must read back, and the other five
// must read as before, whether present or missing.
TEST_P(IniOtherKeysTest, WritingOneKeyLeavesEveryOtherValue) {
  const std::string& before = GetParam();
  const std::vector<std::pair<std::string, std::string>> keys = {
      {"Set", "ShowLocal"}, {"Set", "AutoRefresh"}, {"Set", "AlwaysTop"},
      {"Set", "ShowInfo"},  {"Other", "x"},         {"Other", "y"}};
  for (const auto& [section, key] : keys) {
    for (const char* value : {"0", "1"}) {
      const std::string after = IniWithValue(before, section, key, value);
      EXPECT_EQ(IniReadValue(after, section, key), value) << section << "/" << key;
      for (const auto& [otherSection, otherKey] : keys) {
        if (otherSection == section && otherKey == key)
          continue;
        EXPECT_EQ(IniReadValue(after, otherSection, otherKey),
                  IniReadValue(before, otherSection, otherKey))
            << "writing " << section << "/" << key << " changed " << otherSection << "/"
            << otherKey;
      }
    }
  }
}

// LF, CRLF, bare CR, no final newline and mixed texts, some with [Other] first.
INSTANTIATE_TEST_SUITE_P(
    Texts, IniOtherKeysTest,
    ::testing::Values("[Set]\nShowLocal=1\nAlwaysTop=0\n[Other]\nx=1\n",
                      "[Set]\r\nShowLocal=1\r\nAlwaysTop=0\r\n[Other]\r\nx=1\r\n",
                      "[Set]\rShowLocal=1\rAlwaysTop=0\r", "[Set]\nShowLocal=1\nAlwaysTop=0",
                      "[Other]\nx=1\n[Set]\nShowLocal=1\r", "[Set]\nShowLocal=1\r",
                      "[Other]\r\nx=1\ny=2\r[Set]\nShowLocal=1\r",
                      "[Set]\r\nShowLocal=1\nAlwaysTop=0\r\n[Other]\ny=2\r"));

}  // namespace
}  // namespace halvane
