#include "view/row_menu.h"

#include <array>
#include <cstdint>

#include "connlist/protocol_text.h"
#include "connlist/tcp_state_text.h"
#include "view/columns.h"
#include "view/row_menu_texts.h"

namespace halvane {

namespace {

// The closable states in the tables' numbering (TcpStateText): SYN_SENT, ESTABLISHED,
// FIN_WAIT1, FIN_WAIT2, CLOSE_WAIT, CLOSING, LAST_ACK.
constexpr std::array<std::int32_t, 7> kClosableStates = {3, 5, 6, 7, 8, 9, 10};

}  // namespace

bool IsClosableState(const ConnectionRow& rec) {
  for (const std::int32_t state : kClosableStates)
    if (rec.StateCode == state)
      return true;
  return false;
}

CloseBlock CloseBlockOf(const ConnectionRow& rec, ConnectionCloseAbility ability) {
  if (rec.Closed || !IsTcpProtocol(rec.Protocol.view()) || !IsClosableState(rec))
    return CloseBlock::NotOpen;
  if (IsIpv6Protocol(rec.Protocol.view()) && !ability.ipv6)
    return CloseBlock::Ipv6;
  if (!ability.allowed)
    return CloseBlock::NoRights;
  return CloseBlock::None;
}

const char* CloseBlockText(CloseBlock block) {
  switch (block) {
    case CloseBlock::NotOpen:
      return kCloseBlockedNotOpen;
    case CloseBlock::NoRights:
      return kCloseBlockedNoRights;
    case CloseBlock::Ipv6:
      return kCloseBlockedIpv6;
    case CloseBlock::Remote:
      return kCloseBlockedRemote;
    case CloseBlock::None:
      break;
  }
  return "";
}

void PrepareRowMenu(RowMenu& menu, const ConnectionRow& rec, ConnectionCloseAbility ability) {
  // Without a program file there is nothing to show, end, locate or inspect. A closed row offers
  // no command at all, copy neither; copyItem itself is left alone.
  const bool enabled = !rec.Process->ProcessPath.empty() && !rec.Closed;
  menu.detailsItem = enabled;
  const bool onThisMachine = enabled && !menu.remoteRows;
  menu.endProcessItem = onThisMachine;
  menu.locateItem = onThisMachine;
  menu.propertiesItem = onThisMachine;
  menu.rowClosed = rec.Closed;
  menu.closeBlock = menu.remoteRows ? CloseBlock::Remote : CloseBlockOf(rec, ability);
  menu.closeConnectionItem = menu.closeBlock == CloseBlock::None;
}

bool PrepareMenuForRow(RowMenu& menu, const ConnectionRow* rec, ConnectionCloseAbility ability) {
  if (rec == nullptr)
    return false;  // below the last row
  PrepareRowMenu(menu, *rec, ability);
  return true;
}

bool PrepareMenuForClick(RowMenu& menu, int column, const ConnectionRow* focusedRow,
                         ConnectionCloseAbility ability) {
  if (column != kManageColumn || focusedRow == nullptr)
    return false;
  PrepareRowMenu(menu, *focusedRow, ability);
  return true;
}

}  // namespace halvane
