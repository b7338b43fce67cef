#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace halvane {

// What a JSON reader finds, in the text's order: a caller that keeps only the parts it needs
// never holds the whole value as a tree.
class JsonEvents {
 public:
  virtual ~JsonEvents() = default;
  virtual void BeginObject() = 0;
  virtual void Name(std::string&& name) = 0;  // a member's name; its value follows
  virtual void EndObject() = 0;
  virtual void BeginArray() = 0;
  virtual void EndArray() = 0;
  virtual void String(std::string&& text) = 0;
  virtual void Number(double value) = 0;
  virtual void Bool(bool value) = 0;
  virtual void Null() = 0;
};

struct JsonEventsEnd {
  std::string error;       // English, for logs and tests; empty on success
  std::size_t offset = 0;  // where reading stopped on an error
};

// Reads exactly one JSON value with optional blanks around it, strictly: no comments, no
// trailing commas, no control characters or malformed UTF-8 in strings, \u escapes with paired
// surrogates only, numbers in JSON's grammar. Nesting deeper than kMaxJsonDepth is refused, so
// hostile input cannot exhaust the stack. After an error the events so far mean nothing.
inline constexpr int kMaxJsonDepth = 64;
JsonEventsEnd ReadJsonEvents(std::string_view text, JsonEvents& events);

}  // namespace halvane
