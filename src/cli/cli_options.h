#pragma once
#include <optional>
#include <string>
#include <vector>

#include "snapshot/connection_snapshot.h"
#include "text/ui_language.h"
#include "view/row_filter.h"

namespace halvane {

enum class OutputFormat {
  Table,
  Csv,
  Json,
  Stream,  // the connection stream: a snapshot, then what changed (docs/stream-protocol.md)
  Events   // one osquery-style differential result line per change
};

// The refresh period of --stream without --interval.
inline constexpr double kDefaultStreamSeconds = 10;

struct CliOptions {
  OutputFormat format = OutputFormat::Table;
  bool hideLocal = false;
  IpFamilies families;  // -4 and -6 leave one out
  bool help = false;
  bool elevate = false;                // start the privileged helper through polkit
  bool verbose = false;                // say on standard error where the owners came from
  bool byteOrderMark = false;          // standard output starts with a UTF-8 byte-order mark
  std::optional<double> watchSeconds;  // refresh period after the first fill (--stream's too)
  std::optional<long> rounds;          // number of refreshes; unbounded when absent
  RowFilter filter;                    // only the rows that match are printed
  std::optional<UiLanguage> language;  // --lang: the language of the texts, over the system's
};

struct CliParseResult {
  CliOptions options;
  std::string error;  // one line; empty on success
};

CliParseResult ParseCliOptions(const std::vector<std::string>& args);

// The language the arguments' --lang names, read before the rest of them; nothing without a
// valid one.
std::optional<UiLanguage> LanguageArgument(const std::vector<std::string>& args);

extern const char* const kCliUsage;

}  // namespace halvane
