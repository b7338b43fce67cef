// libFuzzer target: the connection stream a remote halvane-cli --stream sends. Whatever the
// bytes, the reader keeps rows of the record's fields, names the line of every error, and
// reads the same however the bytes are cut into pieces.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "connlist/connection_row.h"
#include "fuzz_check.h"
#include "stream/stream_reader.h"
#include "view/column_table.h"

using halvane::fuzz::Require;

namespace {

bool SameRows(const halvane::StreamReader& a, const halvane::StreamReader& b) {
  if (a.Rows().size() != b.Rows().size())
    return false;
  auto other = b.Rows().begin();
  for (const auto& [key, row] : a.Rows()) {
    if (key != other->first || row.fields != other->second.fields ||
        row.occurrence != other->second.occurrence)
      return false;
    ++other;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  halvane::StreamReader whole, pieces;
  whole.Feed(bytes);
  whole.Finish();
  const std::size_t step = size == 0 ? 1 : 1 + data[0] % 13;
  for (std::size_t at = 0; at < size; at += step)
    pieces.Feed(bytes.substr(at, step));
  pieces.Finish();

  Require(SameRows(whole, pieces), "the rows do not depend on how the bytes were cut");
  Require(whole.Errors() == pieces.Errors(), "neither do the errors");
  Require(whole.Errors().size() <= halvane::StreamReader::kMaxErrors, "the errors kept are capped");
  for (const std::string& error : whole.Errors())
    Require(error.rfind("第", 0) == 0, "every error names its line");
  for (const auto& [key, row] : whole.Rows()) {
    Require(row.fields.size() == halvane::RecordFieldColumns().size(), "a row has every field");
    const halvane::ConnectionRow rec = halvane::ToRecord(row);
    Require(!rec.Closed, "a row read makes an open record");
  }
  return 0;
}
