/*
 * Parses halvane-churn's command line into ChurnOptions. Every option except -h/--help takes the
 * next argument as a non-negative number, and that number is stored into the field the option
 * names. After all arguments are read, the whole set is checked against its ranges.
 * ParseChurnOptions stops at the first bad argument and returns its error; otherwise the error is
 * Check's result, which is empty when every range holds. kChurnUsage is the help text printed for
 * the same options.
 */
#include "soak/churn_options.h"

#include <cstdlib>

namespace halvane::bench {

const char* const kChurnUsage =
    "usage: halvane-churn [--connections N] [--replaced R] [--udp M] [--tick-ms T]\n"
    "                     [--children C] [--child-max-ms L] [--seconds S]\n"
    "Holds N established TCP connections (default 2000) and M bound UDP sockets (default 200)\n"
    "on 127.0.0.1..127.0.0.8. Every T ms (default 100) it half-closes R connections (default\n"
    "20), closes those half-closed one tick before (one in twenty gracefully, which leaves a\n"
    "TIME_WAIT behind; the rest with a reset), opens R new ones, replaces a tenth as many UDP\n"
    "sockets, and starts C processes (default 2) that each open a UDP socket and a listener\n"
    "and exit after a random 10..L ms (default 500). Prints \"ready\" once the first\n"
    "connections are open; runs until standard input (a pipe or terminal) closes, SIGTERM or\n"
    "SIGINT arrives, or S seconds have passed (S = 0, the default: no limit).\n";

namespace {

// strtod must consume the whole text, so "12x" fails because end stops at 'x'. The empty test is
// needed because strtod on "" leaves end at the terminator, which alone would pass. Negative
// numbers are rejected here, so no field ever holds one.
bool ParseNumber(const std::string& text, double& value) {
  char* end = nullptr;
  value = std::strtod(text.c_str(), &end);
  return !text.empty() && end != nullptr && *end == '\0' && value >= 0;
}

std::string Check(const ChurnOptions& o) {
  if (o.connections < 1 || o.connections > 100000)
    return "--connections must be 1-100000";
  // Integer halving: 2000 connections allow up to 1000 replaced, and 3 connections allow 1.
  if (o.replaced > o.connections / 2)
    return "--replaced is at most half of --connections";
  if (o.udp > 100000)
    return "--udp is at most 100000";
  if (o.tickMs < 10 || o.tickMs > 60000)
    return "--tick-ms must be 10-60000";
  if (o.children > 100)
    return "--children is at most 100";
  if (o.childMaxMs < 10 || o.childMaxMs > 60000)
    return "--child-max-ms must be 10-60000";
  // An empty string means every range holds, and ParseChurnOptions passes it on as success.
  return "";
}

// Stores `value` into the field `arg` names; false for an unknown option.
bool Assign(ChurnOptions& o, const std::string& arg, double value) {
  // The casts truncate, so 2.7 becomes 2; only seconds keeps its fraction.
  if (arg == "--connections")
    o.connections = static_cast<long>(value);
  else if (arg == "--replaced")
    o.replaced = static_cast<long>(value);
  else if (arg == "--udp")
    o.udp = static_cast<long>(value);
  else if (arg == "--tick-ms")
    o.tickMs = static_cast<int>(value);
  else if (arg == "--children")
    o.children = static_cast<int>(value);
  else if (arg == "--child-max-ms")
    o.childMaxMs = static_cast<int>(value);
  else if (arg == "--seconds")
    o.seconds = value;
  else
    return false;
  return true;
}

}  // namespace

ChurnParse ParseChurnOptions(const std::vector<std::string>& args) {
  ChurnParse parse;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "-h" || arg == "--help") {
      parse.options.help = true;
      continue;
    }
    double value = 0;
    // A trailing option with no value, or a value that is not a plain non-negative number, ends
    // parsing with this error.
    if (i + 1 >= args.size() || !ParseNumber(args[i + 1], value)) {
      parse.error = "missing or invalid value for " + arg;
      return parse;
    }
    // The 1e9 cap keeps every value inside int range before Assign casts it. An unknown option
    // name is reported here, after its value has already parsed.
    if (value > 1e9 || !Assign(parse.options, arg, value)) {
      parse.error = "unknown option or value out of range: " + arg;
      return parse;
    }
    // Skips the value just consumed, so the next iteration reads an option name.
    ++i;
  }
  // Runs even when --help was given, so defaults or given values out of range still produce an
  // error.
  parse.error = Check(parse.options);
  return parse;
}

}  // namespace halvane::bench
