// The writer keeps every field, row and line within the sizes a reader accepts.
#include "stream/stream_fields.h"

#include <gtest/gtest.h>

#include "stream/event_lines.h"
#include "stream/stream_protocol.h"
#include "stream/stream_reader.h"
#include "stream/stream_writer.h"
#include "view/row_format.h"

namespace halvane {
namespace {

// Each case gives the input text, the limit passed to CutJsonString and the exact quoted JSON it
// must return. The limit counts escaped bytes, so in the last case the escaped quote uses two of
// them.
struct CutCase {
  std::string text;
  std::size_t limit;
  std::string written;
};

TEST(StreamFields, CutsAtACharacterNeverInsideAnEscape) {
  const std::string mark(kStreamCutMark);
  const std::vector<CutCase> cases = {
      {"short", 10, "\"short\""},
      {"exactly10!", 10, "\"exactly10!\""},
      {"eleven char", 10, "\"eleven " + mark + "\""},
      {"ab\x01zzzzzz", 10, "\"ab" + mark + "\""},                   // \u0001 would pass the limit
      {"abcd\xE4\xB8\xAD\xE4\xB8\xAD", 9, "\"abcd" + mark + "\""},  // 中 kept whole or not at all
      {"a\"bcdefghij", 10, "\"a\\\"bcde" + mark + "\""},
  };
  for (const CutCase& c : cases)
    EXPECT_EQ(CutJsonString(c.text, c.limit), c.written) << c.text;
}

// Every text field longer than it can be written, made of what escapes to the most bytes.
ConnectionRow WorstRow(std::uint16_t port) {
  StreamRow row;
  const std::string worst(kMaxStreamCommandLineBytes, '\x01');
  // One copy of the worst text goes into each record field column. ToRecord then builds the
  // record, and the key fields are set afterwards.
  PackTexts(std::vector<std::string_view>(RecordFieldColumns().size(), worst), row.packed);
  ConnectionRow rec = ToRecord(row);
  rec.Protocol = "TCP";
  rec.LocalPort = port;
  return rec;
}

TEST(StreamFields, TheLongestRowAndLineFitTheReadersLimits) {
  // Copies share the first row's process block.
  std::vector<ConnectionRow> rows(kStreamItemsPerLine, WorstRow(0));
  for (std::size_t n = 0; n < rows.size(); ++n)
    rows[n].LocalPort = static_cast<std::uint16_t>(n + 1);
  std::string one;
  AppendStreamRow(one, rows[0], 0);
  EXPECT_LE(one.size(), kMaxStreamRowBytes);
  // The lower bound shows the cut fields still fill their limits, so the upper bound is checked on
  // a row near its largest rather than one shrunk to little.
  EXPECT_GT(one.size(), kMaxStreamCommandLineBytes + kMaxStreamPathBytes);
  std::vector<const ConnectionRow*> pointers;
  for (const ConnectionRow& rec : rows)
    pointers.push_back(&rec);
  StreamWriter writer;
  // Header texts of 5000 bytes, the first made of control characters, check that the header line
  // is also held under the line limit.
  const std::string header = StreamWriter::Header(
      {std::string(5000, '\x02'), std::string(5000, 's'), std::string(5000, 'v'), 10});
  const std::string snapshot = writer.Refresh(pointers);
  // The first newline being the last byte means all kStreamItemsPerLine rows went into exactly one
  // line.
  ASSERT_EQ(snapshot.find('\n'), snapshot.size() - 1);  // one line
  EXPECT_LE(snapshot.size(), kMaxStreamLineBytes);
  EXPECT_LE(header.size(), kMaxStreamLineBytes);
  StreamReader reader;
  reader.Feed(header + snapshot);
  // The streamed message is only evaluated when the check fails, so indexing Errors()[0] happens
  // only when an error exists.
  EXPECT_TRUE(reader.Errors().empty()) << reader.Errors()[0];
  EXPECT_EQ(reader.Rows().size(), kStreamItemsPerLine);
  // This is the index of the command-line column among the record fields, or 0 if no column
  // matches.
  const std::size_t commandLine = [] {
    for (std::size_t f = 0; f < RecordFieldColumns().size(); ++f)
      if (RecordFieldColumns()[f]->column == Column::CommandLine)
        return f;
    return std::size_t{0};
  }();
  // Any row serves, since every row was built from the same worst fields, and its command line
  // must end in the cut mark.
  const std::string cut(reader.Rows().begin()->second.Fields()[commandLine]);
  EXPECT_EQ(cut.substr(cut.size() - kStreamCutMark.size()), kStreamCutMark);
}

TEST(StreamFields, NoEventLineIsLongerThanItsLimit) {
  const ConnectionRow rec = WorstRow(80);
  EventWriter writer(std::string(5000, '\x03'));
  // One worst row goes to an event writer built from 5000 control bytes, and the whole output must
  // fit kMaxEventLineBytes.
  const std::string lines = writer.Refresh({&rec}, 1797152400);
  ASSERT_FALSE(lines.empty());
  EXPECT_LE(lines.size(), kMaxEventLineBytes);
}

}  // namespace
}  // namespace halvane
