// libFuzzer target: the connection stream a remote halvane-cli --stream sends. Whatever the
// bytes, the reader keeps rows of the record's fields, names the line of every error, and
// reads the same however the bytes are cut into pieces. A second pair of readers has limits
// small enough for short inputs to reach: it never holds more than they allow.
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
    if (key != other->first || row.packed != other->second.packed ||
        row.occurrence != other->second.occurrence)
      return false;
    ++other;
  }
  return true;
}

constexpr halvane::StreamLimits kSmallLimits{.maxLineBytes = 300,
                                             .maxItemsPerLine = 4,
                                             .maxRefreshRows = 8,
                                             .maxRefreshBytes = 2000,
                                             .maxJunkLines = 16};

// Feeds the bytes whole to one reader and in pieces to the other, checking the limits as it goes.
void FeedBoth(std::string_view bytes, std::size_t step, halvane::StreamReader& whole,
              halvane::StreamReader& pieces, const halvane::StreamLimits& limits) {
  whole.Feed(bytes);
  whole.Finish();
  for (std::size_t at = 0; at < bytes.size(); at += step) {
    pieces.Feed(bytes.substr(at, step));
    Require(pieces.BufferedBytes() <= limits.maxLineBytes, "no line is kept past its limit");
    Require(pieces.Rows().size() <= limits.maxRefreshRows, "no refresh holds more rows");
  }
  pieces.Finish();
  Require(whole.Stopped() == pieces.Stopped() && whole.StopReason() == pieces.StopReason(),
          "the stop does not depend on how the bytes were cut");
  Require(whole.Stopped() == !whole.StopReason().empty(), "a stop has its reason");
  Require(whole.StopReason().empty() || whole.StopReason().rfind("第", 0) == 0,
          "the reason names its line");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::size_t step = size == 0 ? 1 : 1 + data[0] % 13;
  halvane::StreamReader smallWhole(kSmallLimits), smallPieces(kSmallLimits);
  FeedBoth(bytes, step, smallWhole, smallPieces, kSmallLimits);
  Require(SameRows(smallWhole, smallPieces),
          "the rows within small limits do not depend on the cut");
  Require(smallWhole.Errors() == smallPieces.Errors(), "neither do their errors");

  halvane::StreamReader whole, pieces;
  FeedBoth(bytes, step, whole, pieces, halvane::StreamLimits());

  Require(SameRows(whole, pieces), "the rows do not depend on how the bytes were cut");
  Require(whole.Errors() == pieces.Errors(), "neither do the errors");
  Require(whole.Errors().size() <= halvane::StreamReader::kMaxErrors, "the errors kept are capped");
  for (const std::string& error : whole.Errors())
    Require(error.rfind("第", 0) == 0, "every error names its line");
  for (const auto& [key, row] : whole.Rows()) {
    Require(row.Fields().size() == halvane::RecordFieldColumns().size(), "a row has every field");
    const halvane::ConnectionRow rec = halvane::ToRecord(row);
    Require(!rec.Closed, "a row read makes an open record");
  }
  return 0;
}
