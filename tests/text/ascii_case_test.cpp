/*
 * Tests the ASCII case helpers: lowering and raising whole strings and single chars, and the
 * case-insensitive equality and prefix checks. Each table row is run through the functions and
 * compared with its expected results. Any byte outside A–Z and a–z, including the bytes of
 * multibyte text, must come back unchanged.
 */
#include "text/ascii_case.h"

#include <gtest/gtest.h>

namespace halvane {
namespace {

TEST(AsciiCase, FoldsOnlyTheAsciiLettersOfAText) {
  const struct {
    const char* text;
    const char* lower;
    const char* upper;
  } cases[] = {{"", "", ""},
               {"Netrova.INI", "netrova.ini", "NETROVA.INI"},
               {"@[`{", "@[`{", "@[`{"},  // the bytes just before and after A-Z and a-z
               {"az AZ 09", "az az 09", "AZ AZ 09"},
               {"/usr/lib/\xC3\xA4-z", "/usr/lib/\xC3\xA4-z", "/USR/LIB/\xC3\xA4-Z"},
               {"\xC3\x84\xFF", "\xC3\x84\xFF", "\xC3\x84\xFF"}};
  for (const auto& c : cases) {
    EXPECT_EQ(AsciiLower(std::string(c.text)), c.lower) << c.text;
    EXPECT_EQ(AsciiUpper(std::string(c.text)), c.upper) << c.text;
  }
}

TEST(AsciiCase, FoldsOneByte) {
  const struct {
    char c;
    char lower;
    char upper;
  } cases[] = {{'a', 'a', 'A'}, {'z', 'z', 'Z'},    {'A', 'a', 'A'},         {'Z', 'z', 'Z'},
               {'@', '@', '@'}, {'[', '[', '['},    {'`', '`', '`'},         {'{', '{', '{'},
               {'0', '0', '0'}, {'\0', '\0', '\0'}, {'\xE1', '\xE1', '\xE1'}};
  for (const auto& c : cases) {
    // The byte is printed as an int so that control and non-ASCII chars show as numbers in a
    // failure message.
    EXPECT_EQ(AsciiLower(c.c), c.lower) << static_cast<int>(c.c);
    EXPECT_EQ(AsciiUpper(c.c), c.upper) << static_cast<int>(c.c);
  }
  // The single-char forms must be usable in constant expressions; otherwise this fails at compile
  // time, not at run time.
  static_assert(AsciiUpper('q') == 'Q' && AsciiLower('Q') == 'q');
}

TEST(AsciiCase, ComparesWholeTextsAndPrefixesIgnoringCase) {
  const struct {
    const char* a;
    const char* b;
    bool equal;
    bool startsWith;  // a starts with b
  } cases[] = {{"", "", true, true},
               {"Format", "format", true, true},
               {"FORMAT", "Format", true, true},
               {"Formats", "format", false, true},
               {"form", "format", false, false},
               {"Copyright 2001", "copyright", false, true},
               {"[", "{", false, false},
               {"\xC3\xA4", "\xC3\x84", false, false},  // not ASCII: no folding
               {"ab", "ABC", false, false}};
  // The "ab" / "ABC" row checks that a prefix longer than the text gives false for both checks.
  for (const auto& c : cases) {
    EXPECT_EQ(EqualsIgnoringAsciiCase(c.a, c.b), c.equal) << c.a << " / " << c.b;
    EXPECT_EQ(StartsWithIgnoringAsciiCase(c.a, c.b), c.startsWith) << c.a << " / " << c.b;
  }
}

}  // namespace
}  // namespace halvane
