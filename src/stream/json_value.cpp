#include "stream/json_value.h"

#include <charconv>
#include <cmath>

#include "text/utf8_append.h"
#include "view/utf8_step.h"

namespace halvane {
namespace {

class JsonReader {
 public:
  explicit JsonReader(std::string_view text) : text_(text) {}

  JsonParse Run() {
    JsonParse result;
    JsonValue value;
    SkipBlanks();
    if (ReadValue(value, 0)) {
      SkipBlanks();
      if (at_ != text_.size())
        Fail("unexpected text after the value");
    }
    if (!error_.empty()) {
      result.error = error_;
      result.offset = at_;
      return result;
    }
    result.value = std::move(value);
    return result;
  }

 private:
  bool Fail(const char* why) {
    if (error_.empty())
      error_ = why;
    return false;
  }
  bool AtEnd() const { return at_ >= text_.size(); }
  char Peek() const { return AtEnd() ? '\0' : text_[at_]; }
  void SkipBlanks() {
    while (!AtEnd() && (Peek() == ' ' || Peek() == '\t' || Peek() == '\n' || Peek() == '\r'))
      ++at_;
  }
  bool Expect(char c) {
    if (Peek() != c || AtEnd())
      return Fail("unexpected character");
    ++at_;
    return true;
  }
  bool ReadWord(std::string_view word) {
    if (text_.substr(at_, word.size()) != word)
      return Fail("unknown word");
    at_ += word.size();
    return true;
  }

  bool ReadValue(JsonValue& out, int depth) {
    if (depth >= kMaxJsonDepth)
      return Fail("nested too deeply");
    switch (Peek()) {
      case '{':
        out.kind = JsonValue::Kind::Object;
        return ReadObject(out, depth);
      case '[':
        out.kind = JsonValue::Kind::Array;
        return ReadArray(out, depth);
      case '"':
        out.kind = JsonValue::Kind::String;
        return ReadString(out.text);
      case 't':
        out.kind = JsonValue::Kind::Bool;
        out.boolean = true;
        return ReadWord("true");
      case 'f':
        out.kind = JsonValue::Kind::Bool;
        return ReadWord("false");
      case 'n':
        out.kind = JsonValue::Kind::Null;
        return ReadWord("null");
      default:
        out.kind = JsonValue::Kind::Number;
        return ReadNumber(out.number);
    }
  }

  bool ReadObject(JsonValue& out, int depth) {
    ++at_;
    SkipBlanks();
    if (Peek() == '}' && !AtEnd()) {
      ++at_;
      return true;
    }
    for (;;) {
      SkipBlanks();
      std::string name;
      if (Peek() != '"' || AtEnd())
        return Fail("expected a member name");
      if (!ReadString(name))
        return false;
      SkipBlanks();
      if (!Expect(':'))
        return false;
      SkipBlanks();
      JsonValue value;
      if (!ReadValue(value, depth + 1))
        return false;
      out.members.emplace_back(std::move(name), std::move(value));
      SkipBlanks();
      if (Peek() == '}' && !AtEnd()) {
        ++at_;
        return true;
      }
      if (!Expect(','))
        return false;
    }
  }

  bool ReadArray(JsonValue& out, int depth) {
    ++at_;
    SkipBlanks();
    if (Peek() == ']' && !AtEnd()) {
      ++at_;
      return true;
    }
    for (;;) {
      SkipBlanks();
      out.items.emplace_back();
      if (!ReadValue(out.items.back(), depth + 1))
        return false;
      SkipBlanks();
      if (Peek() == ']' && !AtEnd()) {
        ++at_;
        return true;
      }
      if (!Expect(','))
        return false;
    }
  }

  bool ReadHex4(char32_t& code) {
    if (text_.size() - at_ < 4)
      return Fail("short \\u escape");
    unsigned value = 0;
    const char* first = text_.data() + at_;
    const auto [stop, error] = std::from_chars(first, first + 4, value, 16);
    if (error != std::errc() || stop != first + 4)
      return Fail("bad \\u escape");
    at_ += 4;
    code = value;
    return true;
  }

  bool ReadEscapedCode(std::string& out) {
    char32_t code = 0;
    if (!ReadHex4(code))
      return false;
    if (code >= 0xDC00 && code <= 0xDFFF)
      return Fail("lone low surrogate");
    if (code >= 0xD800 && code <= 0xDBFF) {
      char32_t low = 0;
      if (text_.substr(at_, 2) != "\\u")
        return Fail("lone high surrogate");
      at_ += 2;
      if (!ReadHex4(low))
        return false;
      if (low < 0xDC00 || low > 0xDFFF)
        return Fail("high surrogate without a low one");
      code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
    }
    AppendUtf8(out, code);
    return true;
  }

  bool ReadEscape(std::string& out) {
    ++at_;
    if (AtEnd())
      return Fail("unterminated string");
    const char c = text_[at_++];
    switch (c) {
      case '"':
      case '\\':
      case '/':
        out += c;
        return true;
      case 'b':
        out += '\b';
        return true;
      case 'f':
        out += '\f';
        return true;
      case 'n':
        out += '\n';
        return true;
      case 'r':
        out += '\r';
        return true;
      case 't':
        out += '\t';
        return true;
      case 'u':
        return ReadEscapedCode(out);
      default:
        return Fail("unknown escape");
    }
  }

  bool ReadString(std::string& out) {
    ++at_;
    for (;;) {
      // Plain bytes in one piece.
      std::size_t end = at_;
      while (end < text_.size()) {
        const auto c = static_cast<unsigned char>(text_[end]);
        if (c == '"' || c == '\\' || c < 0x20 || c >= 0x80)
          break;
        ++end;
      }
      out.append(text_, at_, end - at_);
      at_ = end;
      if (AtEnd())
        return Fail("unterminated string");
      const auto c = static_cast<unsigned char>(text_[at_]);
      if (c == '"') {
        ++at_;
        return true;
      }
      if (c == '\\') {
        if (!ReadEscape(out))
          return false;
      } else if (c < 0x20) {
        return Fail("control character in a string");
      } else {
        const Utf8Step step = Utf8StepAt(text_, at_);
        if (!step.valid)
          return Fail("malformed UTF-8 in a string");
        out.append(text_, at_, step.length);
        at_ += step.length;
      }
    }
  }

  bool SkipDigits() {
    const std::size_t start = at_;
    while (Peek() >= '0' && Peek() <= '9' && !AtEnd())
      ++at_;
    return at_ > start;
  }

  bool ReadNumber(double& out) {
    const std::size_t start = at_;
    if (Peek() == '-')
      ++at_;
    if (Peek() == '0') {
      ++at_;
    } else if (!SkipDigits()) {
      return Fail("unexpected character");
    }
    if (Peek() == '.') {
      ++at_;
      if (!SkipDigits())
        return Fail("digits must follow the decimal point");
    }
    if (Peek() == 'e' || Peek() == 'E') {
      ++at_;
      if (Peek() == '+' || Peek() == '-')
        ++at_;
      if (!SkipDigits())
        return Fail("digits must follow the exponent");
    }
    const char* first = text_.data() + start;
    const auto [stop, error] = std::from_chars(first, text_.data() + at_, out);
    if (error != std::errc() || !std::isfinite(out))
      return Fail("number out of range");
    return stop == text_.data() + at_ || Fail("malformed number");
  }

  std::string_view text_;
  std::size_t at_ = 0;
  std::string error_;
};

}  // namespace

JsonValue::JsonValue() = default;
JsonValue::JsonValue(const JsonValue&) = default;
JsonValue::JsonValue(JsonValue&&) noexcept = default;
JsonValue& JsonValue::operator=(const JsonValue&) = default;
JsonValue& JsonValue::operator=(JsonValue&&) noexcept = default;
JsonValue::~JsonValue() = default;

const JsonValue* JsonValue::Find(std::string_view name) const {
  for (const auto& [key, value] : members)
    if (key == name)
      return &value;
  return nullptr;
}

JsonParse ParseJson(std::string_view text) {
  return JsonReader(text).Run();
}

}  // namespace halvane
