/*
 * Checks ParseJson, which reads text under JSON's strict grammar into a JsonValue or gives no
 * value with an error text. A JsonValue carries its kind, its string, number or boolean, and its
 * array items and object members, in text order. Find gives the first member with a key, or null
 * if there is none. Nesting deeper than kMaxJsonDepth is refused.
 */
#include "stream/json_value.h"

#include <gtest/gtest.h>

namespace halvane {
namespace {

struct StringCase {
  const char* json;
  std::string text;
};

TEST(JsonValue, ReadsStringsWithEveryEscape) {
  const std::vector<StringCase> cases = {
      {R"("plain")", "plain"},
      {R"("\"\\\/\b\f\n\r\t")", "\"\\/\b\f\n\r\t"},
      {R"("\u0041\u00e9\u4e2d")", "A\xC3\xA9\xE4\xB8\xAD"},
      {R"("\ud83d\ude00")", "\xF0\x9F\x98\x80"},  // a surrogate pair: U+1F600
      {R"("\uDBFF\uDFFF")", "\xF4\x8F\xBF\xBF"},  // U+10FFFF
      {"\"\xE7\x8A\xB6\xE6\x80\x81\"", "\xE7\x8A\xB6\xE6\x80\x81"},
      {R"("\u0000")", std::string(1, '\0')},
  };
  for (const StringCase& c : cases) {
    const JsonParse parse = ParseJson(c.json);
    ASSERT_TRUE(parse.value) << c.json << ": " << parse.error;
    EXPECT_EQ(parse.value->kind, JsonValue::Kind::String);
    EXPECT_EQ(parse.value->text, c.text) << c.json;
  }
}

TEST(JsonValue, ReadsNumbersInJsonsGrammarOnly) {
  const std::vector<std::pair<const char*, double>> good = {
      {"0", 0}, {"-0", 0}, {"12", 12}, {"-3.25", -3.25}, {"1e3", 1000}, {"2E-2", 0.02}, {" 7 ", 7}};
  for (const auto& [json, number] : good) {
    const JsonParse parse = ParseJson(json);
    ASSERT_TRUE(parse.value) << json << ": " << parse.error;
    EXPECT_EQ(parse.value->number, number) << json;
  }
}

// The refused cases include leading zeros, bare or dangling decimal points and exponents, an
// exponent that overflows a double, and trailing commas. Unquoted keys, raw control bytes in
// strings, unknown or short escapes, and lone or unpaired surrogates are refused. So are
// truncated, overlong or surrogate UTF-8 bytes, text after the value, comments, single quotes, and
// nesting one level past kMaxJsonDepth.
TEST(JsonValue, RefusesWhatIsNotStrictJson) {
  const std::vector<std::string> bad = {
      "",
      " ",
      "01",
      "+1",
      "1.",
      ".5",
      "1e",
      "-",
      "1e999",
      "NaN",
      "tru",
      "nul",
      "[1,]",
      "[1 2]",
      "{\"a\":1,}",
      "{\"a\"}",
      "{a:1}",
      "{\"a\":1",
      "[",
      "\"abc",
      "\"a\nb\"",
      "\"\\x41\"",
      "\"\\u12\"",
      "\"\\u12G4\"",
      "\"\\ud83d\"",
      "\"\\ude00\"",
      "\"\\ud83d\\u0041\"",
      "\"\xC3\"",
      "\"\xC0\xAF\"",
      "\"\xED\xA0\x80\"",
      "1 2",
      "{} x",
      "// c\n1",
      "'a'",
      std::string(kMaxJsonDepth + 1, '[') + std::string(kMaxJsonDepth + 1, ']')};
  for (const std::string& json : bad)
    EXPECT_FALSE(ParseJson(json).value) << json;
}

TEST(JsonValue, KeepsStructureAndMemberOrder) {
  // Duplicate keys are both kept as members, in their text order.
  const JsonParse parse = ParseJson(R"({"b":[true,false,null,{"x":"y"}],"a":{},"c":[],"b":1})");
  ASSERT_TRUE(parse.value) << parse.error;
  const JsonValue& v = *parse.value;
  ASSERT_EQ(v.members.size(), 4u);
  EXPECT_EQ(v.members[1].first, "a");
  const JsonValue* b = v.Find("b");  // the first of two
  ASSERT_TRUE(b);
  ASSERT_EQ(b->items.size(), 4u);
  EXPECT_TRUE(b->items[0].boolean);
  EXPECT_EQ(b->items[2].kind, JsonValue::Kind::Null);
  EXPECT_EQ(b->items[3].Find("x")->text, "y");
  EXPECT_EQ(v.Find("missing"), nullptr);
  // Nesting just inside the limit still parses.
  const std::string nested =
      std::string(kMaxJsonDepth - 1, '[') + std::string(kMaxJsonDepth - 1, ']');
  EXPECT_TRUE(ParseJson(nested).value);
}

}  // namespace
}  // namespace halvane
