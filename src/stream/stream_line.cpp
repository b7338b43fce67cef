/*
 * Reads one stream line, a JSON object, into a StreamLine without building a tree. LineCollector
 * receives the reader's events and tracks its depth. Top members are kept when they are known
 * scalars or lists, and list entries become items. An item's parts become key texts for array
 * items or field texts by column position for object items. ReadStreamLine then sets the outcome
 * for lines that are not JSON, not an object, or hold too many items.
 */
#include "stream/stream_line.h"

#include <algorithm>

#include "stream/json_events.h"
#include "stream/stream_protocol.h"
#include "view/column_table.h"

namespace halvane {
namespace {

// The members of a line the reader reads that are no list.
constexpr std::array<std::string_view, 8> kScalarNames = {"type", "refresh", "more",    "protocol",
                                                          "host", "system",  "halvane", "interval"};

// A key is six texts and the occurrence.
constexpr std::size_t kKeyTexts = 6;

// Positions follow RecordFieldColumns order, the same order an object item's texts are sized in.
std::optional<std::size_t> FieldPosition(std::string_view name) {
  const std::vector<const ColumnInfo*>& fields = RecordFieldColumns();
  for (std::size_t f = 0; f < fields.size(); ++f)
    if (name == fields[f]->fieldName)
      return f;
  return std::nullopt;
}

std::optional<std::size_t> ListIndex(std::string_view name) {
  const auto found = std::find(kStreamListNames.begin(), kStreamListNames.end(), name);
  if (found == kStreamListNames.end())
    return std::nullopt;
  return static_cast<std::size_t>(found - kStreamListNames.begin());
}

// Keeps what the reader needs of a line's events. Depth is the number of arrays and objects
// open around a value: 1 for the line's members, 2 for a list's items, 3 for an item's parts.
class LineCollector : public JsonEvents {
 public:
  LineCollector(StreamLine& line, std::size_t maxItems) : line_(line), maxItems_(maxItems) {}

  bool TopWasObject() const { return topObject_; }

  void BeginObject() override { Open(StreamScalar::Kind::Other, StreamItem::Shape::Object); }
  void BeginArray() override { Open(StreamScalar::Kind::Other, StreamItem::Shape::Array); }
  void EndObject() override { Close(); }
  void EndArray() override { Close(); }
  void Name(std::string&& name) override {
    if (depth_ == 1)
      memberName_ = std::move(name);
    else if (depth_ == 3)
      partName_ = std::move(name);
  }
  void String(std::string&& text) override {
    StreamScalar value;
    value.kind = StreamScalar::Kind::String;
    value.text = std::move(text);
    Value(std::move(value), StreamItem::Shape::Other);
  }
  void Number(double number) override {
    StreamScalar value;
    value.kind = StreamScalar::Kind::Number;
    value.number = number;
    Value(std::move(value), StreamItem::Shape::Other);
  }
  void Bool(bool boolean) override {
    StreamScalar value;
    value.kind = StreamScalar::Kind::Bool;
    value.boolean = boolean;
    Value(std::move(value), StreamItem::Shape::Other);
  }
  void Null() override { Value(StreamScalar(), StreamItem::Shape::Other); }

 private:
  // The container is reported as a value at its parent's depth before the depth rises, so a list
  // or item is recorded before any of its contents arrive.
  void Open(StreamScalar::Kind kind, StreamItem::Shape shape) {
    StreamScalar value;
    value.kind = kind;
    Value(std::move(value), shape);
    if (depth_ == 0)
      topObject_ = shape == StreamItem::Shape::Object;
    ++depth_;
  }

  void Close() {
    --depth_;
    // When an array item closes, it keeps keyShape only if it had exactly seven parts. Fewer parts
    // fail here; extra parts were already refused in Part.
    if (depth_ == 2 && item_ != nullptr && item_->shape == StreamItem::Shape::Array)
      item_->keyShape = item_->keyShape && part_ == kKeyTexts + 1;
    if (depth_ == 2)
      item_ = nullptr;
    if (depth_ == 1)
      list_ = nullptr;
  }

  // A value at the current depth; `shape` is the container it opens, if any.
  void Value(StreamScalar&& value, StreamItem::Shape shape) {
    // Nothing is kept unless the top value is an object, and values deeper than an item's parts
    // are ignored.
    if (!topObject_)
      return;
    if (depth_ == 1)
      Member(std::move(value), shape);
    else if (depth_ == 2 && list_ != nullptr)
      Item(shape);
    else if (depth_ == 3 && item_ != nullptr)
      Part(std::move(value));
  }

  void Member(StreamScalar&& value, StreamItem::Shape shape) {
    // Only a list member's first occurrence counts. A list given as a non-array is marked present
    // but collects no items.
    if (const std::optional<std::size_t> list = ListIndex(memberName_)) {
      StreamListPart& part = line_.lists[*list];
      if (part.present)
        return;
      part.present = true;
      part.isArray = shape == StreamItem::Shape::Array;
      list_ = part.isArray ? &part : nullptr;
      return;
    }
    // Other members are kept only when they are named in kScalarNames and not yet seen, so a
    // repeated name keeps its first value.
    if (std::find(kScalarNames.begin(), kScalarNames.end(), memberName_) != kScalarNames.end() &&
        line_.Find(memberName_) == nullptr)
      line_.scalars.emplace_back(memberName_, std::move(value));
  }

  void Item(StreamItem::Shape shape) {
    item_ = nullptr;
    // Every item in every list is counted, even past the limit. Items past the limit are not
    // stored, and with item_ null their parts are skipped.
    if (++line_.itemCount > maxItems_)
      return;
    list_->items.emplace_back();
    item_ = &list_->items.back();
    item_->shape = shape;
    part_ = 0;
    occurrenceSeen_ = false;
    if (shape == StreamItem::Shape::Object) {
      // An object item gets one empty text per record field, so fields it leaves out read as
      // empty.
      item_->texts.resize(RecordFieldColumns().size());
      fieldSeen_.assign(RecordFieldColumns().size(), false);
    }
  }

  void Part(StreamScalar&& value) {
    const bool text = value.kind == StreamScalar::Kind::String;
    const bool number = value.kind == StreamScalar::Kind::Number;
    if (item_->shape == StreamItem::Shape::Array) {
      // Parts 0 to 5 must be strings and part 6 a number. Anything else, a nested container
      // included, marks the item as not a key.
      const std::size_t at = part_++;
      if (at < kKeyTexts && text)
        item_->texts.push_back(std::move(value.text));
      else if (at == kKeyTexts && number)
        item_->occurrence = value.number;
      else
        item_->keyShape = false;
      return;
    }
    if (const std::optional<std::size_t> field = FieldPosition(partName_)) {
      if (fieldSeen_[*field])
        return;
      fieldSeen_[*field] = true;
      // A value that is not a string leaves the text empty, and badField keeps the smallest such
      // position.
      if (text)
        item_->texts[*field] = std::move(value.text);
      else
        item_->badField = std::min(item_->badField.value_or(*field), *field);
    } else if (partName_ == kStreamOccurrenceName && !occurrenceSeen_) {
      occurrenceSeen_ = true;
      if (number)
        item_->occurrence = value.number;
    }
  }

  StreamLine& line_;
  const std::size_t maxItems_;
  int depth_ = 0;
  bool topObject_ = false;
  std::string memberName_, partName_;
  StreamListPart* list_ = nullptr;  // the list whose items are read now
  StreamItem* item_ = nullptr;      // the item whose parts are read now
  std::size_t part_ = 0;            // of an array item
  std::vector<bool> fieldSeen_;     // of an object item, by position
  bool occurrenceSeen_ = false;
};

}  // namespace

const StreamScalar* StreamLine::Find(std::string_view name) const {
  for (const auto& [key, value] : scalars)
    if (key == name)
      return &value;
  return nullptr;
}

StreamLineRead ReadStreamLine(std::string_view text, std::size_t maxItems) {
  StreamLineRead read;
  LineCollector collector(read.line, maxItems);
  const JsonEventsEnd end = ReadJsonEvents(text, collector);
  if (!end.error.empty()) {
    read.outcome = StreamLineRead::Outcome::NotJson;
    // A JSON error takes precedence over the other outcomes, and its message gets the offset, as
    // in "unexpected character @12".
    read.error = end.error + " @" + std::to_string(end.offset);
  } else if (!collector.TopWasObject()) {
    read.outcome = StreamLineRead::Outcome::NotAnObject;
  } else if (read.line.itemCount > maxItems) {
    read.outcome = StreamLineRead::Outcome::TooManyItems;
  }
  return read;
}

}  // namespace halvane
