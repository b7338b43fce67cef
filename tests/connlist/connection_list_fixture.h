/*
 * Shared fixture for connection-list tests: fake tables and a fake process identity feed a real
 * ConnectionSnapshot, which a ConnectionList writes into an AppendingViewModel and a
 * FakeListWindow. Fill and Refresh replace the IPv4 TCP and UDP tables before running the list, so
 * each call sees exactly the rows given, while the IPv6 tables keep what the test set. The
 * read-back helpers walk the view by index and return records, one-line summaries, process names
 * or selected rows in display order.
 */
#pragma once
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "connlist/connection_list.h"
#include "connlist/tcp_state_text.h"
#include "fakes/appending_view_model.h"
#include "fakes/fake_connection_tables.h"
#include "fakes/fake_list_window.h"
#include "fakes/fake_process_identity.h"
#include "snapshot/connection_snapshot.h"
#include "support/row_lookup.h"
#include "view/connection_view_model.h"

namespace halvane {

// The two description texts given to the list; fill tests compare row descriptions against the
// idle one.
inline constexpr const char* kTestDescSystem = "DESC-SYSTEM";
inline constexpr const char* kTestDescIdle = "DESC-IDLE";

// One row in a form that shows key, state and mark at a glance:
// "TCP 10 10.0.0.1:80>10.0.0.2:5000 [已建立] mark=add".
inline std::string Summary(const ConnectionRow& r) {
  return r.Protocol + " " + NumberText(r.Process->PID) + " " + r.LocalIP + ":" +
         NumberText(r.LocalPort) + ">" + r.RemoteIP + ":" + NumberText(r.RemotePort) + " [" +
         std::string(StateTextOf(r)) + "] mark=" + r.Mark;
}

// The fill and the refresh over the real view model, the snapshot fed by fake tables.
class ConnectionListTest : public ::testing::Test {
 protected:
  // snapshot and list take references to tables, identity, view and window, which are declared,
  // and so constructed, before them.
  ConnectionListTest()
      : snapshot(tables, identity),
        list(snapshot, view, window, {kTestDescSystem, kTestDescIdle}) {}

  void Fill(std::vector<RawTcpRow> tcp, std::vector<RawUdpRow> udp = {}) {
    tables.tcp = std::move(tcp);
    tables.udp = std::move(udp);
    // The UDP argument defaults to empty, so Fill({...}) also clears the UDP table.
    list.FillConnectionList();
  }

  void Refresh(std::vector<RawTcpRow> tcp, std::vector<RawUdpRow> udp = {}) {
    tables.tcp = std::move(tcp);
    tables.udp = std::move(udp);
    list.RefreshConnectionList();
  }

  std::vector<const ConnectionRow*> Records() const {
    std::vector<const ConnectionRow*> records;
    for (std::size_t i = 0; i < view.RowCount(); ++i)
      records.push_back(&view.RowAt(i)->record);
    return records;
  }

  // All rows in display order.
  std::vector<std::string> Rows() const {
    std::vector<std::string> rows;
    for (const ConnectionRow* r : Records())
      rows.push_back(Summary(*r));
    return rows;
  }

  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const ConnectionRow* r : Records())
      names.push_back(r->Process->ProcessName.str());
    return names;
  }

  // Tests every row with IsSelected, so the result may hold several rows or none.
  std::vector<ListRow*> SelectedRows() const {
    std::vector<ListRow*> selected;
    for (std::size_t i = 0; i < view.RowCount(); ++i)
      if (view.IsSelected(view.RowAt(i)))
        selected.push_back(view.RowAt(i));
    return selected;
  }

  // The row whose PID and local port are given, or null.
  ListRow* RowOf(Pid pid, std::uint16_t localPort) const {
    // Returns null when no row has that PID and local port.
    return test_support::RowOfPidAndPort(view, pid, localPort);
  }

  fakes::FakeProcessIdentity identity;
  fakes::FakeConnectionTables tables;
  ConnectionSnapshot snapshot;
  AppendingViewModel view;
  fakes::FakeListWindow window;
  ConnectionList list;
};

}  // namespace halvane
