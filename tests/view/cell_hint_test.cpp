/*
 * Checks CellHint, which gives the process column of a row with no PID read a hint naming the
 * owning account in parentheses, or a fixed text when the holder kind is the kernel or the accept
 * queue. A row with a PID, a row without an account, a missing row and the protocol column get no
 * hint.
 */
#include "view/cell_hint.h"

#include <gtest/gtest.h>

#include <memory>

#include "view/column_table.h"

namespace halvane {
namespace {

// Builds a row whose process has a PID only when one is passed, so nullopt leaves it unset, and
// whose owner details hold the given account.
ConnectionRow Row(std::optional<std::uint32_t> pid, std::string name, std::string user) {
  ConnectionRow rec;
  ProcessRec& process = rec.Process.Edit();
  if (pid)
    process.PID = *pid;
  process.ProcessName = std::move(name);
  auto owner = std::make_shared<OwnerDetails>();
  owner->User = std::move(user);
  process.Owner = std::move(owner);
  return rec;
}

TEST(CellHintTest, OnlyAnUnreadProcessCellNamesItsAccount) {
  const int process = Index(Column::Process);
  const ConnectionRow unread = Row(std::nullopt, "", "root");
  EXPECT_EQ(CellHint(&unread, process), "(root)");
  EXPECT_EQ(CellHint(&unread, Index(Column::Protocol)), "");
  const ConnectionRow read = Row(812, "sshd", "root");
  EXPECT_EQ(CellHint(&read, process), "");
  const ConnectionRow noAccount = Row(std::nullopt, "", "");
  EXPECT_EQ(CellHint(&noAccount, process), "");
  EXPECT_EQ(CellHint(nullptr, process), "");

  ConnectionRow kernel = Row(std::nullopt, "", "");
  // The holder kind wins over the account: the kernel row has no user yet gets a hint, and the
  // queued row shows its holder text instead of alice.
  kernel.Process.Edit().Holder = HolderKind::kKernel;
  EXPECT_EQ(CellHint(&kernel, process), "(内核)");
  ConnectionRow queued = Row(std::nullopt, "", "alice");
  queued.Process.Edit().Holder = HolderKind::kAcceptQueue;
  EXPECT_EQ(CellHint(&queued, process), "(等待接受)");
}

}  // namespace
}  // namespace halvane
