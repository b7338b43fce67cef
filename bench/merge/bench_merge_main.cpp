// bench_merge: the fill and the refresh merge on synthetic snapshots of 1,000 to 100,000
// rows with 1% churn, for every sort column and both directions. Touches no system table.
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "common/guarded_child.h"
#include "common/measured_row.h"
#include "common/run_stats.h"
#include "common/strtol_number.h"
#include "merge/merge_measurements.h"
#include "view/column_table.h"

namespace halvane::bench {
namespace {

const char* const kUsage =
    "usage: bench_merge [--sizes 1000,10000,100000] [--columns 1,3,4,5,6,7,8,10,11,12]\n"
    "                   [--directions asc,desc] [--runs N] [--max-seconds S] [--churn F]\n"
    "                   [--hide-local] [--seed X]\n"
    "Times the first fill, a whole refresh and the merge alone on synthetic snapshots with\n"
    "F churn (default 0.01), N runs each (default 5). A case whose run takes longer than S\n"
    "seconds (default 10) is skipped, and so is that case at the larger sizes.\n";

// A column that orders rows, or null.
const ColumnInfo* SortingColumn(long column) {
  // FindColumn may return null for an unknown index; a column that exists but does not sort is
  // refused the same way.
  const ColumnInfo* info = FindColumn(static_cast<int>(column));
  return info != nullptr && info->sorts ? info : nullptr;
}

std::vector<long> SortingColumns() {
  std::vector<long> columns;
  for (const ColumnInfo& info : ViewColumns())
    if (SortingColumn(info.index) != nullptr)
      columns.push_back(info.index);
  return columns;
}

struct MergeOptions {
  std::vector<long> sizes = {1000, 10000, 100000};
  // By default every sorting column is measured.
  std::vector<long> columns = SortingColumns();
  std::vector<SortDirection> directions = {SortDirection::Ascending, SortDirection::Descending};
  int runs = 5;
  double maxSeconds = 10;
  double churn = 0.01;
  bool showLocal = true;
  std::uint64_t seed = 20240601;
};

// Each comma-separated item must be a whole non-negative number. getline yields no item after a
// trailing comma, so "1,2," is accepted as 1 and 2.
bool ParseList(const std::string& text, std::vector<long>& values) {
  values.clear();
  std::istringstream in(text);
  for (std::string item; std::getline(in, item, ',');) {
    const std::optional<long> value = StrtolWholeNumber(item);
    if (!value || *value < 0)
      return false;
    values.push_back(*value);
  }
  // Text with no items leaves the list empty and is refused.
  return !values.empty();
}

bool ParseDirections(const std::string& text, std::vector<SortDirection>& directions) {
  directions.clear();
  std::istringstream in(text);
  for (std::string item; std::getline(in, item, ',');) {
    if (item != "asc" && item != "desc")
      return false;
    directions.push_back(item == "asc" ? SortDirection::Ascending : SortDirection::Descending);
  }
  return !directions.empty();
}

// Only --hide-local stands alone; every other option takes the next argument, and an empty next
// argument or none at all fails the parse.
bool ParseOptions(int argc, char** argv, MergeOptions& o) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const std::string value = i + 1 < argc ? argv[i + 1] : "";
    bool ok = true;
    if (arg == "--hide-local") {
      o.showLocal = false;
      continue;
    }
    if (value.empty())
      return false;
    ++i;
    if (arg == "--sizes")
      ok = ParseList(value, o.sizes);
    else if (arg == "--columns")
      ok = ParseList(value, o.columns);
    else if (arg == "--directions")
      ok = ParseDirections(value, o.directions);
    else if (arg == "--runs")
      o.runs = std::atoi(value.c_str());
    else if (arg == "--max-seconds")
      o.maxSeconds = std::atof(value.c_str());
    else if (arg == "--churn")
      o.churn = std::atof(value.c_str());
    else if (arg == "--seed")
      o.seed = std::strtoull(value.c_str(), nullptr, 10);
    else
      return false;
    if (!ok)
      return false;
  }
  // Columns are validated after all options are read, so it does not matter whether --columns
  // comes before or after the other options.
  for (long column : o.columns)
    if (SortingColumn(column) == nullptr)
      return false;
  // Churn must lie in [0, 1), and the run count and time limit must be positive.
  return o.runs > 0 && o.maxSeconds > 0 && o.churn >= 0 && o.churn < 1;
}

std::string ColumnText(int column) {
  // Dereferences SortingColumn without a check; it is called only with columns that ParseOptions
  // has already validated.
  return std::to_string(column) + " " + SortingColumn(column)->fieldName;
}

std::string Cell(const MeasuredRow& row) {
  // A measured row shows its median; any other row shows its status text instead, such as the skip
  // message.
  return PadLeft(row.Measured() ? SecondsText(Median(row.runs)) : row.status, 21);
}

void PrintHeader(const MergeOptions& o) {
  std::printf("bench_merge: %d runs each, %g%% churn, at most %g s a run, loopback %s\n", o.runs,
              o.churn * 100, o.maxSeconds, o.showLocal ? "shown" : "hidden");
  std::printf("%s%s%s%s%s%s%s\n", PadLeft("rows", 7).c_str(), "  column          ", "dir ",
              PadLeft("fill", 21).c_str(), PadLeft("refresh", 21).c_str(),
              PadLeft("merge + sort", 21).c_str(), PadLeft("peak RSS", 11).c_str());
}

struct CaseResult {
  MeasuredRow fill, refresh, merge;
  bool overran = false;
};

CaseResult RunCase(const MergeCase& mergeCase, const MergeOptions& o) {
  // The case is measured under RunGuarded with the time limit, and RowOfStep turns each of the
  // three named steps into a row; a non-empty overrunStep marks the whole case as overran.
  const GuardedOutcome outcome = RunGuarded(
      [&](StepReporter& reporter) { MeasureMergeCase(reporter, mergeCase, o.runs); }, o.maxSeconds);
  return {RowOfStep(outcome, kSyntheticFillStep, o.maxSeconds),
          RowOfStep(outcome, kSyntheticRefreshStep, o.maxSeconds),
          RowOfStep(outcome, kSyntheticMergeStep, o.maxSeconds), !outcome.overrunStep.empty()};
}

CaseResult SkippedCase(double maxSeconds, long smallerRows) {
  CaseResult result;
  char text[64];
  std::snprintf(text, sizeof text, "skipped (over %g s at %ld)", maxSeconds, smallerRows);
  // All three cells get the same skip text.
  result.fill.status = result.refresh.status = result.merge.status = text;
  result.overran = true;
  return result;
}

void PrintCase(const MergeCase& c, const CaseResult& result) {
  std::printf(
      "%s  %s%s%s%s%s%s\n", PadLeft(std::to_string(c.rows), 7).c_str(),
      PadRight(ColumnText(c.column), 16).c_str(),
      c.direction == SortDirection::Ascending ? "asc " : "desc", Cell(result.fill).c_str(),
      Cell(result.refresh).c_str(), Cell(result.merge).c_str(),
      PadLeft(result.fill.peakRssKb > 0 ? MegabytesText(result.fill.peakRssKb) : "-", 11).c_str());
  // Flushed so each case appears as soon as it finishes, even when the output is piped.
  std::fflush(stdout);
}

struct Worst {
  double seconds = 0;
  std::string where;
};

int Run(const MergeOptions& o) {
  PrintHeader(o);
  // Records the first size at which each column and direction pair overran; every later size in
  // --sizes for that pair is then skipped instead of run.
  std::map<std::pair<long, int>, long> overrunAt;  // (column, direction) -> rows
  std::map<long, Worst> worstMerge;
  for (long rows : o.sizes) {
    for (long column : o.columns) {
      for (SortDirection direction : o.directions) {
        const MergeCase c{static_cast<std::size_t>(rows),
                          static_cast<int>(column),
                          direction,
                          o.churn,
                          o.showLocal,
                          o.seed};
        const auto key = std::make_pair(column, static_cast<int>(direction));
        const auto earlier = overrunAt.find(key);
        const CaseResult result =
            earlier != overrunAt.end() ? SkippedCase(o.maxSeconds, earlier->second) : RunCase(c, o);
        // Only the first overrun is recorded, so the skip message names the size that actually ran
        // over.
        if (result.overran && earlier == overrunAt.end())
          overrunAt[key] = rows;
        PrintCase(c, result);
        // worstMerge[rows] starts at 0 seconds when first touched, and >= hands a tie to the later
        // case; skipped cases are not measured and never count here.
        if (result.merge.Measured() && Median(result.merge.runs) >= worstMerge[rows].seconds)
          worstMerge[rows] = {
              Median(result.merge.runs),
              ColumnText(c.column) + (direction == SortDirection::Ascending ? " asc" : " desc")};
      }
    }
  }
  std::printf("\n");
  for (const auto& [rows, worst] : worstMerge)
    std::printf("slowest merge + sort at %ld rows: %s (%s)\n", rows,
                SecondsText(worst.seconds).c_str(), worst.where.c_str());
  return 0;
}

}  // namespace
}  // namespace halvane::bench

int main(int argc, char** argv) {
  halvane::bench::MergeOptions options;
  // A bad command line prints the usage and exits with status 2.
  if (!halvane::bench::ParseOptions(argc, argv, options)) {
    std::fputs(halvane::bench::kUsage, stderr);
    return 2;
  }
  return halvane::bench::Run(options);
}
