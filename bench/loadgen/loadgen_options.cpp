/*
 * Parses the load generator's command line into LoadgenOptions and splits the load over worker
 * processes. ParseLoadgenOptions reads option and value pairs, stops at the first bad one with an
 * error text, and checks ranges with Check at the end. SplitLoad deals connections and sockets out
 * as evenly as possible, and WorkersNeeded calls it with growing worker counts until each share
 * fits a descriptor budget.
 */
#include "loadgen/loadgen_options.h"

#include <cstdlib>
#include <optional>

#include "common/strtol_number.h"

namespace halvane::bench {

const char* const kLoadgenUsage =
    "usage: halvane-loadgen [--tcp N] [--udp M] [--procs P] [--hold SECONDS]\n"
    "                       [--addresses K] [--listeners L]\n"
    "Opens N established TCP connections and M bound UDP sockets on 127.0.0.1..127.0.0.K,\n"
    "spread over P worker processes (default: as few as the open-file limit allows), prints\n"
    "\"ready\" when all are open, holds them for SECONDS (default 60, at most 600) or until\n"
    "standard input (a pipe or terminal) closes or SIGTERM/SIGINT arrives, then releases them.\n"
    "Each worker listens on L ports (default 8) spread over the K addresses (default 8).\n";

namespace {

bool ParseNumber(const std::string& text, double& value) {
  char* end = nullptr;
  value = std::strtod(text.c_str(), &end);
  // The whole text must be consumed and the value must not be negative; a NaN fails the comparison
  // with zero and is refused.
  return !text.empty() && end != nullptr && *end == '\0' && value >= 0;
}

bool ParseCount(const std::string& text, long& value) {
  const std::optional<long> count = StrtolWholeNumber(text);
  if (!count || *count < 0)
    return false;
  value = *count;
  return true;
}

std::string Check(const LoadgenOptions& o) {
  if (o.holdSeconds > kMaxHoldSeconds)
    return "--hold is at most 600 seconds";
  if (o.addresses < 1 || o.addresses > 254)
    return "--addresses must be 1-254";
  if (o.listeners < 1 || o.listeners > 1000)
    return "--listeners must be 1-1000";
  if (o.tcp > 1000000 || o.udp > 1000000)
    return "at most 1,000,000 connections or sockets";
  return "";
}

}  // namespace

LoadgenParse ParseLoadgenOptions(const std::vector<std::string>& args) {
  LoadgenParse parse;
  LoadgenOptions& o = parse.options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Help takes no value and parsing goes on after it, so errors in the other options are still
    // reported.
    if (arg == "-h" || arg == "--help") {
      o.help = true;
      continue;
    }
    // Every other option needs a following value, so an unknown option at the very end gets this
    // combined message.
    if (i + 1 >= args.size()) {
      parse.error = "unknown option or missing value: " + arg;
      return parse;
    }
    const std::string& value = args[++i];
    long count = 0;
    bool ok = true;
    if (arg == "--tcp") {
      ok = ParseCount(value, o.tcp);
    } else if (arg == "--udp") {
      ok = ParseCount(value, o.udp);
    } else if (arg == "--procs") {
      ok = ParseCount(value, o.procs);
    } else if (arg == "--hold") {
      ok = ParseNumber(value, o.holdSeconds);
    } else if (arg == "--addresses") {
      ok = ParseCount(value, count);
      // The count is parsed as a long and narrowed to int; Check then tests the range on the int.
      o.addresses = static_cast<int>(count);
    } else if (arg == "--listeners") {
      ok = ParseCount(value, count);
      o.listeners = static_cast<int>(count);
    } else {
      parse.error = "unknown option: " + arg;
      return parse;
    }
    if (!ok) {
      parse.error = "not a valid value for " + arg + ": " + value;
      return parse;
    }
  }
  // Check runs even when help was asked for; it returns an empty error when every option is in
  // range.
  parse.error = Check(o);
  return parse;
}

// The first tcp % n workers get one extra. For example, tcp=10 and procs=3 give 4, 3 and 3. A
// procs value below 1 is treated as one worker.
std::vector<WorkerShare> SplitLoad(long tcp, long udp, long procs) {
  std::vector<WorkerShare> shares(static_cast<std::size_t>(procs < 1 ? 1 : procs));
  const long n = static_cast<long>(shares.size());
  for (long i = 0; i < n; ++i) {
    shares[static_cast<std::size_t>(i)].tcp = tcp / n + (i < tcp % n ? 1 : 0);
    shares[static_cast<std::size_t>(i)].udp = udp / n + (i < udp % n ? 1 : 0);
  }
  return shares;
}

long WorkersNeeded(long tcp, long udp, int listeners, long perProcess) {
  for (long procs = 1;; ++procs) {
    // The front share is always the largest, because the extras go to the lowest indexes, so
    // checking it alone is enough.
    const WorkerShare biggest = SplitLoad(tcp, udp, procs).front();
    if (biggest.Descriptors(listeners) <= perProcess)
      return procs;
    // Gives up past 100,000 workers and returns that count even though the budget is still
    // exceeded.
    if (procs > 100000)
      return procs;
  }
}

}  // namespace halvane::bench
