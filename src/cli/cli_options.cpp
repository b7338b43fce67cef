#include "cli/cli_options.h"

#include <cmath>

#include "snapshot/whole_number.h"

namespace halvane {

const char* const kCliUsage =
    "Usage: halvane-cli [--csv | --json] [-4 | -6] [--hide-local] [--watch SECONDS [--rounds N]] "
    "[--elevate] [--verbose]\n"
    "Lists every TCP and UDP endpoint, IPv4 and IPv6, with the process that owns it.\n"
    "Without administrator rights, other accounts' sockets show their account but not their\n"
    "program. Run it as root (sudo halvane-cli) or with --elevate to see every program.\n"
    "  --csv             one CSV line per row with every field (RFC 4180 quoting)\n"
    "  --json            one JSON object per row with every field (JSON Lines)\n"
    "  -4, -6            only IPv4 or only IPv6 endpoints\n"
    "  --hide-local      leave out TCP connections from 127.0.0.1 to 127.0.0.1 (::1 to ::1)\n"
    "  --watch SECONDS   refresh every SECONDS and print the merged list each time\n"
    "  --rounds N        with --watch: stop after N refreshes\n"
    "  --elevate         ask for administrator rights through polkit (pkexec) and read the\n"
    "                    owners with the small helper program halvane-helper\n"
    "  --verbose         say on standard error which pass found the owning processes\n"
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

}  // namespace

CliParseResult ParseCliOptions(const std::vector<std::string>& args) {
  CliParseResult result;
  CliOptions& o = result.options;
  bool csv = false, json = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    const bool hasValue = i + 1 < args.size();
    if (arg == "--csv") {
      csv = true;
    } else if (arg == "--json") {
      json = true;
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
    } else if (arg == "--help" || arg == "-h") {
      o.help = true;
    } else if (arg == "--watch" || arg == "--rounds") {
      if (!hasValue) {
        result.error = arg + " needs a value";
        return result;
      }
      const std::string& value = args[++i];
      if (arg == "--watch") {
        o.watchSeconds = ParsePositiveSeconds(value);
        if (!o.watchSeconds)
          result.error = "--watch: not a number of seconds: " + value;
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
  if (csv && json) {
    result.error = "--csv and --json exclude each other";
  } else if (!o.families.ipv4 && !o.families.ipv6) {
    result.error = "-4 and -6 exclude each other";
  } else if (o.rounds && !o.watchSeconds) {
    result.error = "--rounds goes with --watch";
  }
  o.format = csv ? OutputFormat::Csv : json ? OutputFormat::Json : OutputFormat::Table;
  return result;
}

}  // namespace halvane
