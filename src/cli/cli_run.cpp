#include "cli/cli_run.h"

#include "cli/csv_output.h"
#include "connlist/connection_list.h"
#include "connlist/pathless_texts.h"
#include "connlist/plain_list_window.h"
#include "stream/event_lines.h"
#include "stream/stream_writer.h"
#include "text/ui_text.h"
#include "view/connection_view_model.h"
#include "view/row_format.h"

namespace halvane {
namespace {

constexpr const char* kUtf8ByteOrderMark = "\xEF\xBB\xBF";

// Plain words of the filter are looked for in the columns the table shows, whatever the format.
std::vector<int> SearchedColumns() {
  std::vector<int> indexes;
  for (const ColumnInfo* info : TableColumns())
    indexes.push_back(info->index);
  return indexes;
}

// By place rather than from row to row: the records are reached without reading each row.
std::vector<const ConnectionRow*> RowsInOrder(ConnectionViewModel& view, const RowFilter& filter) {
  static const std::vector<int> kSearched = SearchedColumns();
  std::vector<const ConnectionRow*> rows;
  const std::size_t count = view.RowCount();
  rows.reserve(count);
  for (std::size_t i = 0; i < count; ++i)
    if (const ConnectionRow* rec = view.RecordOf(view.RowAt(i));
        MatchesFilter(filter, *rec, kSearched))
      rows.push_back(rec);
  return rows;
}

// The writers of the formats that print what changed from round to round.
struct ChangeWriters {
  StreamWriter stream;
  EventWriter events;
};

// Tables carry the sentence below them; CSV and JSON keep standard output machine-readable
// and put it on standard error; the stream and the events carry no sentence.
void PrintRound(const CliOptions& options, ConnectionViewModel& view, const PlainListWindow& window,
                long round, std::ostream& out, std::ostream& err, ChangeWriters& writers,
                const CliHost& host) {
  const std::vector<const ConnectionRow*> rows = RowsInOrder(view, options.filter);
  const std::string sentence = CounterSentence(window.appCount, window.netCount);
  switch (options.format) {
    case OutputFormat::Stream:
      if (round == 0)
        out << StreamWriter::Header(
            {host.host, host.system, host.version, options.watchSeconds.value_or(0)});
      out << writers.stream.Refresh(rows);
      break;
    case OutputFormat::Events:
      out << writers.events.Refresh(rows, host.unixTime());
      break;
    case OutputFormat::Table:
      out << FormatTable(rows) << sentence << '\n';
      break;
    case OutputFormat::Csv:
      WriteCsv(rows, out);
      out << std::flush;
      err << sentence << '\n';
      break;
    case OutputFormat::Json:
      out << FormatJsonLines(rows);
      if (options.watchSeconds)
        out << "{\"round\": " << round << "}\n";
      out << std::flush;
      err << sentence << '\n';
      break;
  }
  out.flush();
}

}  // namespace

int RunCli(const CliOptions& options, ConnectionSnapshot& snapshot, std::ostream& out,
           std::ostream& err, const SleepFor& sleep, const CliHost& host) {
  ConnectionViewModel view;
  PlainListWindow window(!options.hideLocal);
  snapshot.SetFamilies(options.families);
  ConnectionList list(snapshot, view, window, {Tr(kDescSystemText), Tr(kDescIdleText)});
  if (options.byteOrderMark)
    out << kUtf8ByteOrderMark;
  ChangeWriters writers{StreamWriter(), EventWriter(host.host)};
  list.FillConnectionList();
  PrintRound(options, view, window, 0, out, err, writers, host);
  const bool blankBetween =
      options.format == OutputFormat::Table || options.format == OutputFormat::Csv;
  for (long round = 1; options.watchSeconds && out && (!options.rounds || round <= *options.rounds);
       ++round) {
    sleep(*options.watchSeconds);
    list.RefreshConnectionList();
    if (blankBetween)
      out << '\n';
    PrintRound(options, view, window, round, out, err, writers, host);
  }
  if (host.printedAll)
    host.printedAll();
  return 0;
}

}  // namespace halvane
