#pragma once
#include "connlist/connection_row.h"

namespace halvane {

// What the platform can close at the moment.
struct ConnectionCloseAbility {
  bool allowed = false;  // it has the rights (Linux: root, or the privileged helper runs)
  bool ipv6 = false;     // IPv6 connections too, beside IPv4 ones
  friend bool operator==(const ConnectionCloseAbility&, const ConnectionCloseAbility&) = default;
};

// Why the close-connection item is disabled for a row; None: it is enabled.
enum class CloseBlock {
  None,
  NotOpen,   // not a TCP connection open or closing: UDP, listening, time-wait, closed rows
  NoRights,  // the platform lacks the rights at the moment
  Ipv6,      // an IPv6 connection where the platform closes only IPv4 ones
  Remote,    // a remote host's row: only this machine's connections can be closed
};

// The TCP states whose connections can be closed: established, connecting (SYN_SENT) and
// closing before time-wait (FIN_WAIT1/2, CLOSE_WAIT, CLOSING, LAST_ACK). A listening socket is
// no connection, one in time-wait has nothing left to close, and a half-open one the system
// answers (SYN_RECV) has no program's socket yet.
bool IsClosableState(const ConnectionRow& rec);

CloseBlock CloseBlockOf(const ConnectionRow& rec, ConnectionCloseAbility ability);

// The tooltip of the disabled item; empty for None.
const char* CloseBlockText(CloseBlock block);

// The commands of the per-row menu, in the menu's order.
enum class RowCommand { Details, EndProcess, CloseConnection, Copy, Locate, Properties };

// Enabled state of the per-row menu items; the first four depend on the row. It persists between
// menu preparations: the double click and the end-process button find it as last prepared.
struct RowMenu {
  bool detailsItem = true;
  bool endProcessItem = true;
  bool locateItem = true;
  bool propertiesItem = true;
  bool copyItem = true;    // never changed by a preparation
  bool rowClosed = false;  // the row prepared is a closed row: it offers no command
  // The rows are a remote host's: ending, locating and the properties act on this machine only.
  bool remoteRows = false;
  // "关闭连接": enabled exactly when closeBlock is None.
  bool closeConnectionItem = false;
  CloseBlock closeBlock = CloseBlock::NotOpen;
  bool CopyEnabled() const { return copyItem && !rowClosed; }
};

// The four items are enabled exactly when the row has a program path and is not a closed row;
// of a remote host's rows only the details; the close item as CloseBlockOf says (never for a
// remote host's rows).
void PrepareRowMenu(RowMenu& menu, const ConnectionRow& rec, ConnectionCloseAbility ability);

// PrepareMenuForRow: prepares the menu for the row and says whether the menu shows (no row: no
// menu).
bool PrepareMenuForRow(RowMenu& menu, const ConnectionRow* rec, ConnectionCloseAbility ability);

// PrepareMenuForClick: a left click in the rows area; true when the menu must pop up at the pointer
// (manage column and a focused row), the menu then prepared for the focused row.
bool PrepareMenuForClick(RowMenu& menu, int column, const ConnectionRow* focusedRow,
                         ConnectionCloseAbility ability);

}  // namespace halvane
