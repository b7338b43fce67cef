/*
 * Bounds the escaped size of stream fields. Each column has a byte limit, and CutJsonString
 * escapes a text and, when it is too long, keeps whole escaped characters while leaving room for
 * the cut mark.
 */
#include "stream/stream_fields.h"

#include "stream/stream_protocol.h"
#include "view/row_format.h"
#include "view/utf8_step.h"

namespace halvane {
namespace {

// The bytes of the escaped character at `at` (between the quotes of a JSON string).
std::size_t WrittenCharacterAt(std::string_view written, std::size_t at) {
  if (written[at] == '\\')
    return written[at + 1] == 'u' ? 6 : 2;
  return Utf8StepAt(written, at).length;
}

}  // namespace

std::size_t StreamFieldLimit(const ColumnInfo& field) {
  switch (field.column) {
    case Column::CommandLine:
      return kMaxStreamCommandLineBytes;
    case Column::FilePath:
      return kMaxStreamPathBytes;
    default:
      return kMaxStreamTextBytes;
  }
}

std::string CutJsonString(std::string_view text, std::size_t limit) {
  std::string written = JsonString(text);
  // The limit counts only the bytes between the quotes, hence the two extra.
  if (written.size() <= limit + 2)
    return written;
  const std::string_view inner = std::string_view(written).substr(1, written.size() - 2);
  const std::size_t room = limit - kStreamCutMark.size();
  std::size_t end = 0;
  while (end < inner.size()) {
    const std::size_t next = end + WrittenCharacterAt(inner, end);
    if (next > room)
      break;
    end = next;
  }
  // Keeps the opening quote and the first end bytes inside it, then adds the mark and the closing
  // quote.
  written.resize(end + 1);
  written += kStreamCutMark;
  written += '"';
  return written;
}

}  // namespace halvane
