#include "view/visible_text.h"

#include <gtest/gtest.h>

#include <string>

namespace halvane {
namespace {

using namespace std::string_literals;

// UTF-8 encoding of U+FFFD, the replacement character; the InvalidUtf8 cases concatenate it to
// build their expected output, for example three copies for a three-byte surrogate encoding.
const std::string kFffd = "\xEF\xBF\xBD";

// Comparison is byte-for-byte, so the shown side must match escape spelling exactly, including
// lowercase hex digits.
struct VisibleCase {
  std::string raw;
  std::string shown;
};

// Every INSTANTIATE_TEST_SUITE_P below feeds its list of cases through this fixture into the
// single test.
class VisibleTextCases : public ::testing::TestWithParam<VisibleCase> {};

// The cases with \n and \r check that line breaks come out as two-character escapes, which keeps
// the output on one line.
TEST_P(VisibleTextCases, ShowsEveryCharacterOnOneLine) {
  EXPECT_EQ(VisibleText(GetParam().raw), GetParam().shown);
}

// Markup, backslashes, CJK and emoji are left as they are, and backslashes are not doubled.
INSTANTIATE_TEST_SUITE_P(Printable, VisibleTextCases,
                         ::testing::Values(VisibleCase{"", ""}, VisibleCase{"sshd", "sshd"},
                                           VisibleCase{"<h1><font color=red>FAKE",
                                                       "<h1><font color=red>FAKE"},
                                           VisibleCase{"C:\\Windows\\System32\\notepad.exe",
                                                       "C:\\Windows\\System32\\notepad.exe"},
                                           VisibleCase{"浏览器 😀", "浏览器 😀"},
                                           VisibleCase{"a\xC2\xA0"
                                                       "b",
                                                       "a\xC2\xA0"
                                                       "b"}));  // U+00A0 is no control

// \n, \r and \t get short escapes, but other C0 bytes, including vertical tab and form feed, get
// \x with two lowercase hex digits. The "a\0b"s literal keeps its NUL byte, because a plain
// literal would end the string at it.
INSTANTIATE_TEST_SUITE_P(
    Controls, VisibleTextCases,
    ::testing::Values(VisibleCase{"aa\nbb", "aa\\nbb"}, VisibleCase{"a\r\nb", "a\\r\\nb"},
                      VisibleCase{"\tx", "\\tx"}, VisibleCase{"\x1b[31mred", "\\x1b[31mred"},
                      VisibleCase{"a\0b"s, "a\\x00b"}, VisibleCase{"\x01\x1f", "\\x01\\x1f"},
                      VisibleCase{"del\x7f", "del\\x7f"}, VisibleCase{"\x0b\x0c", "\\x0b\\x0c"},
                      VisibleCase{"进程\n名称", "进程\\n名称"}, VisibleCase{"é\t😀", "é\\t😀"}));

INSTANTIATE_TEST_SUITE_P(C1AndSeparators, VisibleTextCases,
                         ::testing::Values(VisibleCase{"a\xC2\x85"
                                                       "b",
                                                       "a\\u0085b"},
                                           VisibleCase{"\xC2\x80\xC2\x9F", "\\u0080\\u009f"},
                                           VisibleCase{"名\xC2\x9B称", "名\\u009b称"},
                                           VisibleCase{"a\xE2\x80\xA8"
                                                       "b\xE2\x80\xA9",
                                                       "a\\u2028b\\u2029"}));

// A name cannot turn the text after it around: "\u202Egnp.exe" would read "exe.png".
INSTANTIATE_TEST_SUITE_P(
    BidiControls, VisibleTextCases,
    ::testing::Values(VisibleCase{"photo\u202Egnp.exe", "photo\\u202egnp.exe"},
                      VisibleCase{"\u202A\u202B\u202C\u202D", "\\u202a\\u202b\\u202c\\u202d"},
                      VisibleCase{"\u2066a\u2067b\u2068c\u2069", "\\u2066a\\u2067b\\u2068c\\u2069"},
                      VisibleCase{"\u200E\u200F\u061C", "\\u200e\\u200f\\u061c"},
                      VisibleCase{"\u200D\u2065\u206A", "\u200D\u2065\u206A"},
                      VisibleCase{"عربي", "عربي"}));

// One U+FFFD for each broken sequence: the longest start of a well-formed sequence, or one byte.
INSTANTIATE_TEST_SUITE_P(
    InvalidUtf8, VisibleTextCases,
    ::testing::Values(VisibleCase{"a\xff"
                                  "b",
                                  "a" + kFffd + "b"},
                      VisibleCase{"\x80", kFffd}, VisibleCase{"\xC3", kFffd},
                      VisibleCase{"\xC3(", kFffd + "("},
                      VisibleCase{"\xE2\x82"
                                  "A",
                                  kFffd + "A"},
                      VisibleCase{"\xF0\x9F\x98", kFffd}, VisibleCase{"\xC2\n", kFffd + "\\n"},
                      VisibleCase{"\xC0\xAF", kFffd + kFffd},                          // overlong
                      VisibleCase{"\xE0\x80\xAF", kFffd + kFffd + kFffd},              // overlong
                      VisibleCase{"\xED\xA0\x80", kFffd + kFffd + kFffd},              // surrogate
                      VisibleCase{"\xF4\x90\x80\x80", kFffd + kFffd + kFffd + kFffd},  // > U+10FFFF
                      VisibleCase{"\xF4\x8F\xBF\xBF", "\xF4\x8F\xBF\xBF"}));           // U+10FFFF

}  // namespace
}  // namespace halvane
