/*
 * Checks how ParseRowFilter splits filter text into terms. Each case lists every expected term
 * with its byte offset and length in the input, whether a leading minus negates it, the field and
 * value it yields, and the error message it carries. Malformed terms keep their place in the list
 * instead of being dropped, and the filter's HasErrors and Empty are read from that same list. A
 * further test walks every column that has a field name and checks that the name, typed as
 * declared or in lowercase, is taken as a field.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "text/ascii_case.h"
#include "view/row_filter.h"
#include "view/row_filter_messages.h"

namespace halvane {
namespace {

using M = RowFilterMessages;

// One term as the parser should produce it; offset and length count bytes of the input and cover
// the whole term, minus sign and quotes included, while value holds the text without its quotes.
struct ExpectedTerm {
  std::size_t offset;
  std::size_t length;
  bool negated;
  std::string field;
  std::string value;
  std::string error;  // empty: valid
};

// A filter text and the terms it must yield, in input order; an empty list means the text holds no
// term at all.
struct ParseCase {
  std::string text;
  std::vector<ExpectedTerm> terms;
};

// Lets gtest show only the filter text when naming a failing case, not the whole vector of
// expected terms.
void PrintTo(const ParseCase& c, std::ostream* os) {
  *os << ::testing::PrintToString(c.text);
}

// Builds an expected error the way the parser writes it: the message constant followed directly by
// the offending text, e.g. kBadPort then "70000"; messages that name nothing take an empty
// culprit.
std::string Message(const char* text, const std::string& culprit = {}) {
  return text + culprit;
}

class ParseRowFilterTest : public ::testing::TestWithParam<ParseCase> {};

// Compares each parsed term with its expectation position by position, then checks the filter-wide
// flags against what the expectations imply.
TEST_P(ParseRowFilterTest, KeepsEveryTermWithItsPlaceAndError) {
  const ParseCase& c = GetParam();
  const RowFilter filter = ParseRowFilter(c.text);
  // Asserting the count first stops the test before the loop could index past the end of either
  // vector.
  ASSERT_EQ(filter.terms.size(), c.terms.size());
  bool anyError = false;
  for (std::size_t i = 0; i < c.terms.size(); ++i) {
    const FilterTerm& got = filter.terms[i];
    const ExpectedTerm& want = c.terms[i];
    // Tags every failure inside this iteration with the index of the term, since many terms share
    // one case.
    SCOPED_TRACE("term " + std::to_string(i));
    EXPECT_EQ(got.offset, want.offset);
    EXPECT_EQ(got.length, want.length);
    EXPECT_EQ(got.negated, want.negated);
    EXPECT_EQ(got.error, want.error);
    // Valid must agree with the error text: a term is valid exactly when its error is empty.
    EXPECT_EQ(got.Valid(), want.error.empty());
    // Field and value are compared only for valid terms or errors that name a field; errors such
    // as an empty word, a lone minus or an open quote leave them unchecked.
    if (want.error.empty() || !want.field.empty()) {
      EXPECT_EQ(got.field, want.field);
      EXPECT_EQ(got.value, want.value);
    }
    // Collected so that HasErrors can be checked as true when at least one term has an error and
    // false otherwise.
    anyError = anyError || !want.error.empty();
  }
  // HasErrors reports any failing term, and Empty only a filter without terms; a filter made of
  // error terms is not empty.
  EXPECT_EQ(filter.HasErrors(), anyError);
  EXPECT_EQ(filter.Empty(), c.terms.empty());
}

// The limits traced by these cases: ports accept 0 to 65535 and reject 70000, a sign or
// non-digits; PIDs accept up to 4294967295 and reject 4294967296; a state must be a known name or
// part of a known state text, so "lsten" and "established2" fail. Offsets are bytes, so the two
// Chinese characters of the last word but one take six bytes and the next term starts at 7.
INSTANTIATE_TEST_SUITE_P(
    Expressions, ParseRowFilterTest,
    ::testing::Values(
        ParseCase{"", {}}, ParseCase{" \t\r\n ", {}},
        ParseCase{"nginx", {{0, 5, false, "", "nginx", ""}}},
        ParseCase{"  -Nginx\tport:443 ",
                  {{2, 6, true, "", "Nginx", ""}, {9, 8, false, "port", "443", ""}}},
        // Quotes keep blanks, in a word and in a value, and are not part of it.
        ParseCase{"\"foo bar\" proc:\"my app\"",
                  {{0, 9, false, "", "foo bar", ""}, {10, 13, false, "proc", "my app", ""}}},
        ParseCase{"a\"b c\"d", {{0, 7, false, "", "ab cd", ""}}},
        ParseCase{"-\"x y\"", {{0, 6, true, "", "x y", ""}}},
        // A quoted name is no field; a colon inside a word is text.
        ParseCase{"\"pid\":1 \"foo:1\"",
                  {{0, 7, false, "", "pid:1", ""}, {8, 7, false, "", "foo:1", ""}}},
        ParseCase{"-ip:127.0.0.1 proc:fire",
                  {{0, 13, true, "ip", "127.0.0.1", ""}, {14, 9, false, "proc", "fire", ""}}},
        // Addresses: a field before the IPv6 text, or the text alone.
        ParseCase{"ip:::1 ip:192.168.",
                  {{0, 6, false, "ip", "::1", ""}, {7, 11, false, "ip", "192.168.", ""}}},
        ParseCase{"fe80::1 2001:db8::1 10.0.0.1:80 [::1]:53",
                  {{0, 7, false, "", "fe80::1", ""},
                   {8, 11, false, "", "2001:db8::1", ""},
                   {20, 11, false, "", "10.0.0.1:80", ""},
                   {32, 8, false, "", "[::1]:53", ""}}},
        // Field names in any case, the filter's own and the columns'.
        ParseCase{"PID:42 Company:Google STATE:LISTEN commandline:--x",
                  {{0, 6, false, "PID", "42", ""},
                   {7, 14, false, "Company", "Google", ""},
                   {22, 12, false, "STATE", "LISTEN", ""},
                   {35, 15, false, "commandline", "--x", ""}}},
        ParseCase{"lport:0 rport:65535 port:0443 pid:4294967295",
                  {{0, 7, false, "lport", "0", ""},
                   {8, 11, false, "rport", "65535", ""},
                   {20, 9, false, "port", "0443", ""},
                   {30, 14, false, "pid", "4294967295", ""}}},
        ParseCase{"state:time-wait state:Syn_Received state:关闭 state:等待完成1",
                  {{0, 15, false, "state", "time-wait", ""},
                   {16, 18, false, "state", "Syn_Received", ""},
                   {35, 12, false, "state", "关闭", ""},
                   {48, 19, false, "state", "等待完成1", ""}}},
        ParseCase{"proto:tcp proto:TCPv6 proto:udp6 proto:udp4",
                  {{0, 9, false, "proto", "tcp", ""},
                   {10, 11, false, "proto", "TCPv6", ""},
                   {22, 10, false, "proto", "udp6", ""},
                   {33, 10, false, "proto", "udp4", ""}}},
        // Malformed terms keep their place and say why.
        ParseCase{"foo:1 nginx",
                  {{0, 5, false, "foo", "1", Message(M::kUnknownField, "foo")},
                   {6, 5, false, "", "nginx", ""}}},
        ParseCase{"abcd:1234", {{0, 9, false, "abcd", "1234", Message(M::kUnknownField, "abcd")}}},
        ParseCase{"foo: ip:",
                  {{0, 4, false, "foo", "", Message(M::kUnknownField, "foo")},
                   {5, 3, false, "ip", "", Message(M::kMissingValue, "ip")}}},
        ParseCase{"pid: -Port:\"\"",
                  {{0, 4, false, "pid", "", Message(M::kMissingValue, "pid")},
                   {5, 8, true, "Port", "", Message(M::kMissingValue, "Port")}}},
        ParseCase{"\"\" -\"\"",
                  {{0, 2, false, "", "", Message(M::kEmptyWord)},
                   {3, 3, true, "", "", Message(M::kEmptyWord)}}},
        ParseCase{"port:abc port:70000 lport:-1 rport:+80 pid:12a pid:4294967296",
                  {{0, 8, false, "port", "abc", Message(M::kBadPort, "abc")},
                   {9, 10, false, "port", "70000", Message(M::kBadPort, "70000")},
                   {20, 8, false, "lport", "-1", Message(M::kBadPort, "-1")},
                   {29, 9, false, "rport", "+80", Message(M::kBadPort, "+80")},
                   {39, 7, false, "pid", "12a", Message(M::kBadPid, "12a")},
                   {47, 14, false, "pid", "4294967296", Message(M::kBadPid, "4294967296")}}},
        ParseCase{
            "state:lsten state:连接 state:established2",
            {{0, 11, false, "state", "lsten", Message(M::kUnknownState, "lsten")},
             {12, 12, false, "state", "连接", Message(M::kUnknownState, "连接")},
             {25, 18, false, "state", "established2", Message(M::kUnknownState, "established2")}}},
        ParseCase{"proto:icmp",
                  {{0, 10, false, "proto", "icmp", Message(M::kUnknownProtocol, "icmp")}}},
        ParseCase{"a - b",
                  {{0, 1, false, "", "a", ""},
                   {2, 1, true, "", "", Message(M::kLoneMinus)},
                   {4, 1, false, "", "b", ""}}},
        // A second minus and a colon without its field are errors; "::1" is an address.
        ParseCase{"--port:7001 :7001 ::1",
                  {{0, 11, true, "", "", Message(M::kExtraMinus, "-port:7001")},
                   {12, 5, false, "", "", Message(M::kMissingName, ":7001")},
                   {18, 3, false, "", "::1", ""}}},
        // \" is a quote to look for, inside quotes and out.
        ParseCase{"say\\\"hi \"a \\\" b\" proc:\\\"x",
                  {{0, 7, false, "", "say\"hi", ""},
                   {8, 8, false, "", "a \" b", ""},
                   {17, 8, false, "proc", "\"x", ""}}},
        // An open quote runs to the end, blanks and all.
        ParseCase{"x proc:\"my app  y",
                  {{0, 1, false, "", "x", ""}, {2, 15, false, "", "", Message(M::kOpenQuote)}}},
        // Places count bytes, also after Chinese text.
        ParseCase{"进程 -foo:1",
                  {{0, 6, false, "", "进程", ""},
                   {7, 6, true, "foo", "1", Message(M::kUnknownField, "foo")}}},
        // What a message repeats of the term shows its control characters.
        ParseCase{"state:a\x01",
                  {{0, 8, false, "state", "a\x01", Message(M::kUnknownState, "a\\x01")}}}));

// A column added to the table with a field name is a filter field without further code.
TEST(ParseRowFilter, EveryColumnFieldNameIsAField) {
  // RecordFieldColumns hands out the columns that carry a field name; any added to it must parse
  // as a field without changes to the parser.
  for (const ColumnInfo* info : RecordFieldColumns()) {
    const std::string name = info->fieldName;
    // Each name is tried as declared and in lowercase, since field names are matched in any case.
    for (const std::string& typed : {name, AsciiLower(name)}) {
      const RowFilter filter = ParseRowFilter(typed + ":1");
      ASSERT_EQ(filter.terms.size(), 1u);
      // rfind with start 0 tests whether the error begins with the unknown-field message; the term
      // may still fail for another reason, such as a value the column rejects, which this test
      // accepts.
      EXPECT_NE(filter.terms[0].error.rfind(M::kUnknownField, 0), 0u) << typed;
    }
  }
}

}  // namespace
}  // namespace halvane
