#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "stream/json_events.h"

namespace halvane {

// One JSON value (RFC 8259) as read by ParseJson.
struct JsonValue {
  enum class Kind { Null, Bool, Number, String, Array, Object };
  Kind kind = Kind::Null;
  bool boolean = false;
  double number = 0;
  std::string text;                                        // String
  std::vector<JsonValue> items;                            // Array
  std::vector<std::pair<std::string, JsonValue>> members;  // Object, in the text's order

  // Out of line, where the members' element type is complete.
  JsonValue();
  JsonValue(const JsonValue&);
  JsonValue(JsonValue&&) noexcept;
  JsonValue& operator=(const JsonValue&);
  JsonValue& operator=(JsonValue&&) noexcept;
  ~JsonValue();

  // The first member called `name` of an object, or null.
  const JsonValue* Find(std::string_view name) const;
  bool IsString() const { return kind == Kind::String; }
};

struct JsonParse {
  std::optional<JsonValue> value;
  std::string error;       // English, for logs and tests; empty on success
  std::size_t offset = 0;  // where reading stopped on an error
};

// Reads exactly one JSON value as ReadJsonEvents does (src/stream/json_events.h) into a tree.
JsonParse ParseJson(std::string_view text);

}  // namespace halvane
