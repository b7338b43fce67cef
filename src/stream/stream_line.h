#pragma once
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace halvane {

// A member of a line that is no list (type, refresh, more, protocol, host, ...).
struct StreamScalar {
  enum class Kind { Null, Bool, Number, String, Other };  // Other: an array or object
  Kind kind = Kind::Null;
  bool boolean = false;
  double number = 0;
  std::string text;
};

// One item of a line's list, kept only as far as a row or a key needs it.
struct StreamItem {
  enum class Shape { Object, Array, Other };
  Shape shape = Shape::Other;
  // Object: the record's fields by position (RecordFieldColumns()); Array: its leading strings.
  std::vector<std::string> texts;
  // Object: the first field by position whose value is not a string.
  std::optional<std::size_t> badField;
  // Object: the first "Occurrence" member, when a number; Array: the item after the six texts.
  std::optional<double> occurrence;
  bool keyShape = true;  // Array: six strings and a number, nothing else
};

// The lists a line may carry, by the member's name.
enum class StreamList { Rows, Removed, Changed, Added };
inline constexpr std::array<std::string_view, 4> kStreamListNames = {"rows", "removed", "changed",
                                                                     "added"};

struct StreamListPart {
  bool present = false;
  bool isArray = false;
  std::vector<StreamItem> items;
};

// One line as the reader needs it: its scalar members and its lists item by item, no tree.
struct StreamLine {
  std::vector<std::pair<std::string, StreamScalar>> scalars;  // the first of each known name
  std::array<StreamListPart, kStreamListNames.size()> lists;
  std::size_t itemCount = 0;  // over every list, those past the cap too

  const StreamScalar* Find(std::string_view name) const;
  const StreamListPart& List(StreamList list) const {
    return lists[static_cast<std::size_t>(list)];
  }
};

struct StreamLineRead {
  enum class Outcome { Read, NotJson, NotAnObject, TooManyItems };
  Outcome outcome = Outcome::Read;
  std::string error;  // NotJson: the JSON reader's error and offset
  StreamLine line;
};

// Reads a line of the stream. Items past `maxItems` (over all its lists) are counted, not kept,
// and make the line TooManyItems.
StreamLineRead ReadStreamLine(std::string_view text, std::size_t maxItems);

}  // namespace halvane
