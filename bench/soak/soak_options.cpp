/*
 * Parses bench_soak's command line into SoakOptions. The flags -h/--help and --no-churn stand
 * alone, and every other option takes the next argument as a number in [0, 1e7). The result is
 * checked so that the run length, sample interval and hold limit are positive and at least one
 * sample interval fits in the run. ChurnArguments turns the load options into halvane-churn's
 * command line.
 */
#include "soak/soak_options.h"

#include <cstdlib>

namespace halvane::bench {

const char* const kSoakUsage =
    "usage: bench_soak [--minutes M] [--sample-seconds S] [--no-churn]\n"
    "                  [--connections N] [--replaced R] [--children C]\n"
    "                  [--max-hold-ms H] [--max-growth-mb G]\n"
    "Starts halvane-churn (N loopback connections, default 2000, R of them replaced every\n"
    "100 ms, default 20, and C short-lived processes every 100 ms, default 2; --no-churn: the\n"
    "connections open right now), opens the real window (offscreen unless QT_QPA_PLATFORM is\n"
    "set) and refreshes it as fast as the refresh control allows for M minutes (default 30).\n"
    "Every S seconds (default 60) it prints the resident memory, descriptors, threads,\n"
    "refreshes done and the longest hold of the GUI thread, then judges the run: no growth of\n"
    "descriptors or threads and less than G MB (default 2) of resident memory between the\n"
    "sample at 5 minutes (1/6 of a shorter run) and the last, no hold over H ms (default 100),\n"
    "no crash. The exit status is 1 when a goal is missed.\n";

namespace {

bool ParseNumber(const std::string& text, double& value) {
  char* end = nullptr;
  value = std::strtod(text.c_str(), &end);
  // Besides requiring the whole text to be a non-negative number, the 1e7 upper bound keeps the
  // long and int casts in Assign within range.
  return !text.empty() && end != nullptr && *end == '\0' && value >= 0 && value < 1e7;
}

// Stores `value` into the field `arg` names; false for an unknown option.
bool Assign(SoakOptions& o, const std::string& arg, double value) {
  if (arg == "--minutes")
    o.minutes = value;
  else if (arg == "--sample-seconds")
    o.sampleSeconds = value;
  else if (arg == "--connections")
    o.connections = static_cast<long>(value);
  else if (arg == "--replaced")
    o.replaced = static_cast<long>(value);
  else if (arg == "--children")
    o.children = static_cast<int>(value);
  else if (arg == "--max-hold-ms")
    o.maxHoldMs = value;
  else if (arg == "--max-growth-mb")
    o.maxGrowthMb = value;
  else
    return false;
  return true;
}

}  // namespace

SoakParse ParseSoakOptions(const std::vector<std::string>& args) {
  SoakParse parse;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "-h" || arg == "--help") {
      parse.options.help = true;
      continue;
    }
    if (arg == "--no-churn") {
      parse.options.churn = false;
      continue;
    }
    double value = 0;
    // A missing value, a bad number and an unknown option all produce this single message.
    if (i + 1 >= args.size() || !ParseNumber(args[i + 1], value) ||
        !Assign(parse.options, arg, value)) {
      parse.error = "unknown option or invalid value: " + arg;
      return parse;
    }
    ++i;
  }
  const SoakOptions& o = parse.options;
  // For example, --minutes 1 with --sample-seconds 90 is rejected by the second test. The load
  // options are not range-checked here.
  if (o.minutes <= 0 || o.sampleSeconds <= 0 || o.maxHoldMs <= 0)
    parse.error = "--minutes, --sample-seconds and --max-hold-ms must be above 0";
  else if (o.sampleSeconds > o.minutes * 60)
    parse.error = "--sample-seconds is longer than the run";
  return parse;
}

std::vector<std::string> ChurnArguments(const SoakOptions& options) {
  // Only these three options are passed, so tick, UDP count and child lifetime keep ChurnOptions'
  // defaults. The numbers are written as integers.
  return {"--connections", std::to_string(options.connections),
          "--replaced",    std::to_string(options.replaced),
          "--children",    std::to_string(options.children)};
}

}  // namespace halvane::bench
