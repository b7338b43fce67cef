/*
 * Tests the row-lookup helpers on an AppendingViewModel filled in a known order. RowOfProcess,
 * RowOfPidAndPort and PositionWhere must return the first matching row in display order, or
 * nothing. Names match only with the same case, and an empty view matches nothing.
 */
#include "support/row_lookup.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "fakes/appending_view_model.h"

namespace halvane::test_support {
namespace {

struct Row {
  std::uint32_t pid;
  const char* process;
  std::uint16_t localPort;
};

// The rows in the order given: no sort column, so adding does not move them.
void Append(AppendingViewModel& view, const std::vector<Row>& rows) {
  // With no sort column the rows stay in the order appended, so display positions equal indexes
  // into kRows.
  view.SetSortColumn(ConnectionViewModel::kNoColumn);
  for (const Row& row : rows) {
    // AddRow gives the new row, and RecordOf gives its record to fill.
    ConnectionRow& record = *view.RecordOf(view.AddRow());
    record.Process.Edit().PID = row.pid;
    record.Process.Edit().ProcessName = row.process;
    record.LocalPort = row.localPort;
  }
}

// PID 20 appears twice and port 22 appears at positions 0 and 3, so only returning the first match
// gives the expected answers. "Firefox" differs from "firefox" only in case.
const std::vector<Row> kRows = {
    {10, "sshd", 22}, {20, "firefox", 50000}, {20, "firefox", 50001}, {30, "Firefox", 22}};

TEST(RowLookup, FindsTheFirstRowOfAProcessInDisplayOrder) {
  AppendingViewModel view;
  Append(view, kRows);
  const struct {
    const char* process;
    std::optional<std::size_t> position;
  } cases[] = {
      {"sshd", 0}, {"firefox", 1}, {"Firefox", 3}, {"FIREFOX", std::nullopt}, {"", std::nullopt}};
  for (const auto& c : cases) {
    ListRow* row = RowOfProcess(view, c.process);
    EXPECT_EQ(row, c.position ? view.RowAt(*c.position) : nullptr) << c.process;
  }
}

TEST(RowLookup, FindsTheRowOfAPidAndLocalPort) {
  AppendingViewModel view;
  Append(view, kRows);
  const struct {
    std::uint32_t pid;
    std::uint16_t localPort;
    std::optional<std::size_t> position;
  } cases[] = {{20, 50001, 2}, {30, 22, 3}, {10, 50000, std::nullopt}, {2, 50000, std::nullopt}};
  for (const auto& c : cases) {
    ListRow* row = RowOfPidAndPort(view, c.pid, c.localPort);
    EXPECT_EQ(row, c.position ? view.RowAt(*c.position) : nullptr) << c.pid << ':' << c.localPort;
  }
}

TEST(RowLookup, GivesThePositionOfTheFirstMatchingRecord) {
  AppendingViewModel view;
  Append(view, kRows);
  const struct {
    std::uint16_t localPort;
    std::optional<std::size_t> position;
  } cases[] = {{22, 0}, {50001, 2}, {80, std::nullopt}};
  for (const auto& c : cases) {
    const std::uint16_t port = c.localPort;
    EXPECT_EQ(PositionWhere(view, [&](const ConnectionRow& r) { return r.LocalPort == port; }),
              c.position)
        << c.localPort;
  }
  // A predicate that accepts every record still finds nothing in an empty view.
  EXPECT_EQ(PositionWhere(ConnectionViewModel(), [](const ConnectionRow&) { return true; }),
            std::nullopt);
}

}  // namespace
}  // namespace halvane::test_support
