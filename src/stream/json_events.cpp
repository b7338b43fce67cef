/*
 * Reads one JSON value by recursive descent and reports it as JsonEvents calls in the text's
 * order. JsonReader holds the text, a read position and the first error. ReadValue picks a reader
 * by the next character, and objects and arrays call back into it one level deeper. Strings and
 * numbers are checked against JSON's grammar before their event is sent. A failure returns false
 * up the whole call chain, and Run turns the recorded reason and the position into the result.
 */
#include "stream/json_events.h"

#include <charconv>
#include <cmath>

#include "text/utf8_append.h"
#include "view/utf8_step.h"

namespace halvane {
namespace {

class JsonReader {
 public:
  JsonReader(std::string_view text, JsonEvents& events) : text_(text), events_(events) {}

  JsonEventsEnd Run() {
    SkipBlanks();
    // When the value fails, the trailing-text check is skipped, so the error and offset stay those
    // of the first failure.
    if (ReadValue(0)) {
      SkipBlanks();
      if (at_ != text_.size())
        Fail("unexpected text after the value");
    }
    if (error_.empty())
      return {};
    return {error_, at_};
  }

 private:
  // Keeps only the first reason. It always returns false, so a reader can end with return
  // Fail(...).
  bool Fail(const char* why) {
    if (error_.empty())
      error_ = why;
    return false;
  }
  bool AtEnd() const { return at_ >= text_.size(); }
  // Returning '\0' at the end lets the switches treat the end as an unknown character. Expect and
  // TakeClose also check AtEnd, because the text itself may hold a '\0'.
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
    // substr stops at the text's end, so a cut-off word such as "tru" fails the comparison instead
    // of reading past the end.
    if (text_.substr(at_, word.size()) != word)
      return Fail("unknown word");
    at_ += word.size();
    return true;
  }

  bool ReadValue(int depth) {
    // The top value is at depth 0, so at most kMaxJsonDepth levels of arrays and objects can be
    // open at once.
    if (depth >= kMaxJsonDepth)
      return Fail("nested too deeply");
    switch (Peek()) {
      case '{':
        return ReadObject(depth);
      case '[':
        return ReadArray(depth);
      case '"':
        return ReadText([this](std::string&& text) { events_.String(std::move(text)); });
      case 't':
        return ReadWord("true") && (events_.Bool(true), true);
      case 'f':
        return ReadWord("false") && (events_.Bool(false), true);
      case 'n':
        return ReadWord("null") && (events_.Null(), true);
      default: {
        // Anything else, the end of the text included, goes to ReadNumber, which rejects what does
        // not start like a number.
        double number = 0;
        return ReadNumber(number) && (events_.Number(number), true);
      }
    }
  }

  template <typename Take>
  bool ReadText(Take take) {
    std::string text;
    if (!ReadString(text))
      return false;
    take(std::move(text));
    return true;
  }

  // Steps over `close` when it comes next.
  bool TakeClose(char close) {
    if (Peek() != close || AtEnd())
      return false;
    ++at_;
    return true;
  }

  bool ReadObject(int depth) {
    ++at_;
    events_.BeginObject();
    SkipBlanks();
    if (TakeClose('}')) {
      events_.EndObject();
      return true;
    }
    for (;;) {
      SkipBlanks();
      // A name must follow every comma, so a trailing comma before '}' fails here.
      if (Peek() != '"' || AtEnd())
        return Fail("expected a member name");
      if (!ReadText([this](std::string&& name) { events_.Name(std::move(name)); }))
        return false;
      SkipBlanks();
      if (!Expect(':'))
        return false;
      SkipBlanks();
      if (!ReadValue(depth + 1))
        return false;
      SkipBlanks();
      if (TakeClose('}')) {
        events_.EndObject();
        return true;
      }
      if (!Expect(','))
        return false;
    }
  }

  bool ReadArray(int depth) {
    ++at_;
    events_.BeginArray();
    SkipBlanks();
    if (TakeClose(']')) {
      events_.EndArray();
      return true;
    }
    for (;;) {
      SkipBlanks();
      if (!ReadValue(depth + 1))
        return false;
      SkipBlanks();
      if (TakeClose(']')) {
        events_.EndArray();
        return true;
      }
      if (!Expect(','))
        return false;
    }
  }

  bool ReadHex4(char32_t& code) {
    // Four characters must remain, and from_chars must take all four, so a sign or a non-hex
    // character among them fails.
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
      // Plain ASCII is copied a run at a time. Only quotes, backslashes, control bytes and
      // non-ASCII bytes stop the run and are handled below.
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
        // Non-ASCII bytes are copied one whole UTF-8 sequence at a time, after Utf8StepAt has
        // checked it.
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
    // The grammar is scanned first, so from_chars sees only the span JSON allows. A leading zero
    // takes no more digits: at the top, "012" reads 0 and then fails on the '1' as text after the
    // value.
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
    // A value beyond double's range fails here instead of becoming an infinity.
    if (error != std::errc() || !std::isfinite(out))
      return Fail("number out of range");
    return stop == text_.data() + at_ || Fail("malformed number");
  }

  std::string_view text_;
  JsonEvents& events_;
  std::size_t at_ = 0;
  std::string error_;
};

}  // namespace

JsonEventsEnd ReadJsonEvents(std::string_view text, JsonEvents& events) {
  return JsonReader(text, events).Run();
}

}  // namespace halvane
