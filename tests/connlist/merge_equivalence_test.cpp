// The fast fill and refresh must give exactly what the plain loops give: the same rows in the
// same order with the same marks, the same selection and focus, and the same counters.
#include <gtest/gtest.h>

#include <random>

#include "connlist/connection_list.h"
#include "connlist/tcp_state_text.h"
#include "fakes/appending_view_model.h"
#include "fakes/fake_connection_tables.h"
#include "fakes/fake_list_window.h"
#include "fakes/fake_process_identity.h"
#include "reference/literal_connection_list.h"
#include "view/column_table.h"
#include "view/connection_view_model.h"
#include "view/header_click.h"

namespace halvane {
namespace {

// Few distinct values, so that sort keys and row keys collide often.
const std::vector<std::string> kAddresses = {"127.0.0.1", "10.0.0.1", "0.0.0.0", "10.0.0.10"};
// Port 0 appears among the few ports so that zero collides with the others.
const std::vector<std::uint16_t> kPorts = {80, 443, 8080, 0};
// States 0 and 13 show as unknown states, so those texts take part in the sorts too.
const std::vector<std::int32_t> kStates = {2, 5, 8, 11, 0, 13};
// Every column plus kNoColumn, so each sort key is compared.
const std::vector<int> kSortColumns = {
    ConnectionViewModel::kNoColumn, Index(Column::ProcessId), Index(Column::Process),
    Index(Column::SecurityLevel),   Index(Column::Protocol),  Index(Column::LocalIp),
    Index(Column::LocalPort),       Index(Column::RemoteIp),  Index(Column::RemotePort),
    Index(Column::State),           Index(Column::Manage),    Index(Column::FilePath),
    Index(Column::FileDescription), Index(Column::Company),   Index(Column::Note)};

// One side of the comparison: its own snapshot, view and window, reading the tables and identity
// that both sides share.
struct Side {
  Side(fakes::FakeConnectionTables& tables, fakes::FakeProcessIdentity& identity)
      : snapshot(tables, identity) {}
  ConnectionSnapshot snapshot;
  AppendingViewModel view;
  fakes::FakeListWindow window;
};

class MergeEquivalence {
 public:
  // Members are built in declaration order, so tables_ and identity_ exist before the two Sides
  // and the Sides before the lists that refer to them.
  explicit MergeEquivalence(unsigned seed)
      : random_(seed),
        literal_(tables_, identity_),
        fast_(tables_, identity_),
        literalList_(literal_.snapshot, literal_.view, literal_.window, {"SYS", "IDLE"}),
        fastList_(fast_.snapshot, fast_.view, fast_.window, {"SYS", "IDLE"}) {
    // Empty, case-only and prefix names make ties and case ordering come up in name sorts.
    const std::vector<std::string> names = {"", "a", "A", "ab", "abc.exe", "b_", "System", "Z"};
    for (std::uint32_t pid = 0; pid < 8; ++pid) {
      // PIDs 0, 3 and 6 get no path, so pathless processes are always present.
      const bool withPath = pid % 3 != 0;
      identity_.AddProcess(pid, names[pid], withPath ? "/usr/bin/" + names[pid] : "",
                           Pick({"", "desc", "Desc"}), Pick({"", "co", "Co_"}));
    }
    // Forty TCP and forty UDP endpoints built from a few values with PIDs below 8, so keys often
    // repeat.
    for (int i = 0; i < 40; ++i) {
      tcpPool_.push_back(fakes::Tcp(Pick(kStates), Pick(kAddresses), Pick(kPorts), Pick(kAddresses),
                                    Pick(kPorts), Below(8)));
      udpPool_.push_back(fakes::Udp(Pick(kAddresses), Pick(kPorts), Below(8)));
    }
  }

  void Run(int steps, bool keepClosed) {
    // Both sides always get the same options, and the fill is compared before any refresh.
    literal_.window.keepClosed = fast_.window.keepClosed = keepClosed;
    SetShowLocal(Below(3) != 0);
    ChooseSort();
    NewSnapshot();
    literalList_.FillConnectionList();
    fastList_.FillConnectionList();
    ExpectSame("fill");
    // Stops early after the first failure so that one mismatch does not bury the log.
    for (int step = 0; step < steps && !::testing::Test::HasFailure(); ++step) {
      NewSnapshot();
      if (Below(2)) {
        // As the window does it: rows noted, tables read and rows paired on the reading thread
        // (with the tables as read, or with every endpoint filled first), the user changing the
        // view meanwhile, then the merge.
        fastList_.NoteRowsForPairing();
        // Half the time the tables are read as they are, half the time with every endpoint filled
        // in first.
        if (Below(2))
          fast_.snapshot.ReadTablesOnly();
        else
          fast_.snapshot.ReadConnectionTables();
        fastList_.PairNotedRows();
        ChangeTheWindow();
        // The plain refresh runs after the window change, like the fast merge, so both see the
        // same options and selection.
        literalList_.RefreshConnectionList();
        fastList_.MergeSnapshot();
      } else {
        ChangeTheWindow();
        literalList_.RefreshConnectionList();
        fastList_.RefreshConnectionList();
      }
      ExpectSame("refresh " + std::to_string(step));
    }
  }

 private:
  std::uint32_t Below(std::uint32_t n) {
    // Uniform in 0 to n-1; n must be positive, and every caller here passes a nonempty count.
    return std::uniform_int_distribution<std::uint32_t>(0, n - 1)(random_);
  }
  template <typename T>
  T Pick(const std::vector<T>& values) {
    return values[Below(static_cast<std::uint32_t>(values.size()))];
  }
  std::string Pick(std::initializer_list<const char*> values) {
    return *(values.begin() + Below(static_cast<std::uint32_t>(values.size())));
  }

  // Endpoints vanish and return; some change state; some appear twice.
  void NewSnapshot() {
    // Each pool endpoint shows up with chance 7 in 10. A shown TCP one changes state with chance 1
    // in 5, and the change persists in the pool because row is a reference. With chance 1 in 15 it
    // appears twice. Only the TCP order is shuffled.
    tables_.tcp.clear();
    tables_.udp.clear();
    for (RawTcpRow& row : tcpPool_) {
      if (Below(10) < 7) {
        if (Below(5) == 0)
          row.state = Pick(kStates);
        tables_.tcp.push_back(row);
        if (Below(15) == 0)
          tables_.tcp.push_back(row);
      }
    }
    for (const RawUdpRow& row : udpPool_)
      if (Below(10) < 7)
        tables_.udp.push_back(row);
    std::shuffle(tables_.tcp.begin(), tables_.tcp.end(), random_);
  }

  void ChooseSort() {
    // Either a header click on both views, which may flip the direction, or a column and direction
    // set directly.
    if (Below(2)) {
      const int column = Pick(kSortColumns);
      OnHeaderClicked(literal_.view, column);
      OnHeaderClicked(fast_.view, column);
    } else {
      const SortDirection d = Below(2) ? SortDirection::Ascending : SortDirection::Descending;
      const int column = Pick(kSortColumns);
      for (ConnectionViewModel* v : {&literal_.view, &fast_.view}) {
        v->SetSortColumn(column);
        v->SetDirection(d);
      }
    }
  }

  void ChangeTheWindow() {
    // Of six outcomes, one changes the sort, one toggles showLocal, one selects a row, and three
    // leave the window as it is.
    switch (Below(6)) {
      case 0:
        ChooseSort();
        break;
      case 1:
        SetShowLocal(!literal_.window.showLocal);
        break;
      case 2:
        SelectRandomRow();
        break;
      default:
        break;
    }
  }

  void SetShowLocal(bool on) { literal_.window.showLocal = fast_.window.showLocal = on; }

  void SelectRandomRow() {
    if (literal_.view.RowCount() == 0)
      return;
    // The index comes from the plain view and is used on both, which holds because the views
    // matched at the last check.
    const std::size_t at = Below(static_cast<std::uint32_t>(literal_.view.RowCount()));
    for (ConnectionViewModel* v : {&literal_.view, &fast_.view}) {
      v->SelectRow(v->RowAt(at));
      v->FocusRow(v->RowAt(at));
    }
  }

  // One line per row with every shown field, the closed flag and selection and focus markers, so
  // comparing the text also compares order.
  static std::string Describe(ConnectionViewModel& view) {
    std::string text;
    for (std::size_t i = 0; i < view.RowCount(); ++i) {
      const ConnectionRow& r = view.RowAt(i)->record;
      text += r.Protocol + "|" + std::string(StateTextOf(r)) + "|" + r.LocalIP + ":" +
              NumberText(r.LocalPort) + "|" + r.RemoteIP + ":" + NumberText(r.RemotePort) + "|" +
              NumberText(r.Process->PID) + "|" + r.Process->ProcessName + "|" +
              r.Process->ProcessPath + "|" + r.Process->Description + "|" + r.Process->Company +
              "|" + r.Mark + (r.Closed ? "|closed" : "");
      if (view.RowAt(i) == view.SelectedRow())
        text += " [selected]";
      if (view.RowAt(i) == view.FocusedRow())
        text += " [focused]";
      text += "\n";
    }
    return text;
  }

  void ExpectSame(const std::string& when) {
    const std::string context =
        when + ", sort column " + std::to_string(literal_.view.SortColumn()) +
        (literal_.view.Direction() == SortDirection::Ascending ? " asc" : " desc");
    // ASSERT stops at the first differing view, so the counters are compared only when the rows
    // agree.
    ASSERT_EQ(Describe(fast_.view), Describe(literal_.view)) << context;
    EXPECT_EQ(fast_.window.netCount, literal_.window.netCount) << context;
    EXPECT_EQ(fast_.window.appCount, literal_.window.appCount) << context;
    EXPECT_EQ(fast_.view.SelectedCount(), literal_.view.SelectedCount()) << context;
  }

  std::mt19937 random_;
  fakes::FakeConnectionTables tables_;
  fakes::FakeProcessIdentity identity_;
  Side literal_;
  Side fast_;
  LiteralConnectionList literalList_;
  ConnectionList fastList_;
  std::vector<RawTcpRow> tcpPool_;
  std::vector<RawUdpRow> udpPool_;
};

TEST(MergeEquivalenceTest, FastListAgreesWithThePlainLoopsOnRandomSequences) {
  // 300 seeds of 12 steps each; the loop ends at the first seed that fails.
  for (unsigned seed = 1; seed <= 300 && !::testing::Test::HasFailure(); ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    MergeEquivalence(seed).Run(12, false);
  }
}

// With the highlight option on, rows whose endpoint went stay one more refresh as closed rows.
TEST(MergeEquivalenceTest, ClosedRowsAgreeWithThePlainLoopsOnRandomSequences) {
  // The same seeds again with keepClosed on, so closed rows must also match across both lists.
  for (unsigned seed = 1; seed <= 300 && !::testing::Test::HasFailure(); ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    MergeEquivalence(seed).Run(12, true);
  }
}

}  // namespace
}  // namespace halvane
