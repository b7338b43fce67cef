/*
 * Builds a JsonValue tree from the reader's events. TreeBuilder keeps a stack of open arrays and
 * objects and a stack of pending member names. Each finished value goes into the innermost open
 * container, or becomes the root when none is open. ParseJson returns the root only when the whole
 * text read without error.
 */
#include "stream/json_value.h"

#include <vector>

#include "stream/json_events.h"

namespace halvane {
namespace {

// Builds the tree of one value from the reader's events.
class TreeBuilder : public JsonEvents {
 public:
  JsonValue Take() { return std::move(root_); }

  void BeginObject() override { Open(JsonValue::Kind::Object); }
  // Names wait on a stack because a member's value may be an object with names of its own. Those
  // inner names are used up before the value closes, so the back is always the name of the value
  // being put.
  void Name(std::string&& name) override { names_.push_back(std::move(name)); }
  void EndObject() override { Close(); }
  void BeginArray() override { Open(JsonValue::Kind::Array); }
  void EndArray() override { Close(); }
  void String(std::string&& text) override {
    JsonValue value;
    value.kind = JsonValue::Kind::String;
    value.text = std::move(text);
    Put(std::move(value));
  }
  void Number(double number) override {
    JsonValue value;
    value.kind = JsonValue::Kind::Number;
    value.number = number;
    Put(std::move(value));
  }
  void Bool(bool boolean) override {
    JsonValue value;
    value.kind = JsonValue::Kind::Bool;
    value.boolean = boolean;
    Put(std::move(value));
  }
  void Null() override { Put(JsonValue()); }

 private:
  void Open(JsonValue::Kind kind) {
    open_.emplace_back();
    open_.back().kind = kind;
  }
  void Close() {
    // The closed container is moved out before it is popped, then put into its parent like any
    // scalar.
    JsonValue value = std::move(open_.back());
    open_.pop_back();
    Put(std::move(value));
  }
  void Put(JsonValue&& value) {
    if (open_.empty()) {
      root_ = std::move(value);
    } else if (open_.back().kind == JsonValue::Kind::Array) {
      open_.back().items.push_back(std::move(value));
    } else {
      open_.back().members.emplace_back(std::move(names_.back()), std::move(value));
      names_.pop_back();
    }
  }

  JsonValue root_;
  std::vector<JsonValue> open_;  // the arrays and objects not yet closed, outermost first
  std::vector<std::string> names_;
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
  TreeBuilder builder;
  JsonEventsEnd end = ReadJsonEvents(text, builder);
  JsonParse result;
  // On an error, the partly built tree is dropped and value stays empty.
  if (!end.error.empty()) {
    result.error = std::move(end.error);
    result.offset = end.offset;
  } else {
    result.value = builder.Take();
  }
  return result;
}

}  // namespace halvane
