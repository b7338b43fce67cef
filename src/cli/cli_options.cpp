#include "cli/cli_options.h"

#include <cmath>

#include "snapshot/whole_number.h"
#include "view/visible_text.h"

namespace halvane {

const char* const kCliUsage =
    "Usage: halvane-cli [--csv | --json] [-4 | -6] [--hide-local] [--filter EXPR]\n"
    "                   [--watch SECONDS [--rounds N] [--events]] [--elevate] [--verbose] [--bom]\n"
    "       halvane-cli --stream [--interval SECONDS] [--rounds N] [-4 | -6] [--hide-local]\n"
    "                   [--filter EXPR] [--elevate]\n"
    "Lists every TCP and UDP endpoint, IPv4 and IPv6, with the process that owns it.\n"
    "Without administrator rights, other accounts' sockets show their account but not their\n"
    "program. Run it as root (sudo halvane-cli) or with --elevate to see every program.\n"
    "  --csv             one CSV line per row with every field (RFC 4180 quoting)\n"
    "  --json            one JSON object per row with every field (JSON Lines)\n"
    "  -4, -6            only IPv4 or only IPv6 endpoints\n"
    "  --hide-local      leave out TCP connections from 127.0.0.1 to 127.0.0.1 (::1 to ::1)\n"
    "  --filter EXPR     print only the rows that match every term of EXPR (blank-separated,\n"
    "                    \"double quotes\" keep blanks, -term excludes): a word found in a\n"
    "                    column of the table, or field:value with the field pid, port, lport,\n"
    "                    rport (exact numbers), proc, ip, user, path (part of the text),\n"
    "                    state (listen, established, time_wait, ... or part of the state\n"
    "                    text), proto (tcp, udp, tcp4, udp4, tcp6, udp6) or a CSV field name\n"
    "                    (Company:text); e.g. --filter 'port:443 -ip:127.0.0.1 proc:fire'\n"
    "  --watch SECONDS   refresh every SECONDS and print the merged list each time\n"
    "  --rounds N        with --watch or --stream: stop after N refreshes\n"
    "  --events          with --watch: one JSON line per change in osquery's differential\n"
    "                    result shape (action \"added\" or \"removed\"; a changed TCP state is\n"
    "                    a removed line, then an added one); the first fill gives every row\n"
    "                    as added. For a fleet's log collector: packaging/linux has the\n"
    "                    systemd unit halvane-events.service that runs --watch 10 --events\n"
    "  --stream          the connection stream for another machine's Halvane: a header line,\n"
    "                    a full snapshot, then per refresh one line of what changed (JSON\n"
    "                    Lines, protocol 1, docs/stream-protocol.md); stops when its output\n"
    "                    is closed\n"
    "  --interval SECONDS  with --stream: the refresh period (default 10)\n"
    "  --elevate         ask for administrator rights through polkit (pkexec) and read the\n"
    "                    owners with the small helper program halvane-helper\n"
    "  --verbose         say on standard error where the tables and the owning processes\n"
    "                    came from\n"
    "  --bom             start the output with a UTF-8 byte-order mark (EF BB BF), which some\n"
    "                    spreadsheet programs need to read UTF-8 CSV; without --bom there is\n"
    "                    none, also when the CSV goes into a file\n"
    "  --help            show this text\n";

namespace {

std::optional<double> ParsePositiveSeconds(const std::string& text) {
  const std::optional<double> value = WholeNumber<double>(text);
  if (!value || !std::isfinite(*value) || *value <= 0 || *value > 86400)
    return std::nullopt;
  return value;
}

std::optional<long> ParsePositiveCount(const std::string& text) {
  const std::optional<long> value = WholeNumber<long>(text);
  if (!value || *value <= 0)
    return std::nullopt;
  return value;
}

// Reads --filter's value into `filter`; the error names every term that cannot be read and
// says what is wrong with it, on one line.
std::string ReadFilter(std::string_view text, RowFilter& filter) {
  filter = ParseRowFilter(text);
  if (!filter.HasErrors())
    return {};
  std::string line = "--filter:";
  for (const FilterTerm& term : filter.terms)
    if (!term.Valid())
      line +=
          " \"" + VisibleText(text.substr(term.offset, term.length)) + "\": " + term.error + ";";
  line.pop_back();
  return line;
}

// What is wrong with the options taken together, or nothing.
std::string CombinationError(int formats, const CliOptions& o, bool stream, bool events,
                             const std::optional<double>& interval) {
  if (formats > 1)
    return "--csv, --json, --stream and --events exclude each other";
  if (!o.families.ipv4 && !o.families.ipv6)
    return "-4 and -6 exclude each other";
  if (stream && o.watchSeconds)
    return "--stream refreshes by itself: give its period with --interval";
  if (interval && !stream)
    return "--interval goes with --stream";
  if (events && !o.watchSeconds)
    return "--events goes with --watch";
  if (o.rounds && !o.watchSeconds && !stream)
    return "--rounds goes with --watch or --stream";
  return {};
}

}  // namespace

CliParseResult ParseCliOptions(const std::vector<std::string>& args) {
  CliParseResult result;
  CliOptions& o = result.options;
  bool csv = false, json = false, stream = false, events = false, filterGiven = false;
  std::optional<double> interval;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    const bool hasValue = i + 1 < args.size();
    if (arg == "--csv") {
      csv = true;
    } else if (arg == "--json") {
      json = true;
    } else if (arg == "--stream") {
      stream = true;
    } else if (arg == "--events") {
      events = true;
    } else if (arg == "-4" || arg == "--ipv4") {
      o.families.ipv6 = false;
    } else if (arg == "-6" || arg == "--ipv6") {
      o.families.ipv4 = false;
    } else if (arg == "--hide-local") {
      o.hideLocal = true;
    } else if (arg == "--elevate") {
      o.elevate = true;
    } else if (arg == "--verbose" || arg == "-v") {
      o.verbose = true;
    } else if (arg == "--bom") {
      o.byteOrderMark = true;
    } else if (arg == "--help" || arg == "-h") {
      o.help = true;
    } else if (arg == "--filter") {
      if (!hasValue) {
        result.error = "--filter needs a value";
        return result;
      }
      if (filterGiven) {
        result.error = "--filter given twice: put every term in one";
        return result;
      }
      filterGiven = true;
      result.error = ReadFilter(args[++i], o.filter);
      if (!result.error.empty())
        return result;
    } else if (arg == "--watch" || arg == "--rounds" || arg == "--interval") {
      if (!hasValue) {
        result.error = arg + " needs a value";
        return result;
      }
      const std::string& value = args[++i];
      if (arg == "--watch" || arg == "--interval") {
        std::optional<double>& seconds = arg == "--watch" ? o.watchSeconds : interval;
        seconds = ParsePositiveSeconds(value);
        if (!seconds)
          result.error = arg + ": not a number of seconds: " + value;
      } else {
        o.rounds = ParsePositiveCount(value);
        if (!o.rounds)
          result.error = "--rounds: not a positive whole number: " + value;
      }
      if (!result.error.empty())
        return result;
    } else {
      result.error = "unknown option: " + arg;
      return result;
    }
  }
  result.error = CombinationError(csv + json + stream + events, o, stream, events, interval);
  if (stream)
    o.watchSeconds = interval.value_or(kDefaultStreamSeconds);
  o.format = csv      ? OutputFormat::Csv
             : json   ? OutputFormat::Json
             : stream ? OutputFormat::Stream
             : events ? OutputFormat::Events
                      : OutputFormat::Table;
  return result;
}

}  // namespace halvane
