/*
 * Compiles a parsed filter term into what matching compares: its columns, a containment or
 * equality test, and the texts to compare. Field names resolve against the filter's own table
 * before the columns' field names, and values are compiled by kind: pids, ports, state names and
 * protocol names become the exact texts the list shows, and other values become a lower-cased
 * substring. A value that cannot be read leaves a translated message plus the offending text in
 * the term's error.
 */
#include "view/row_filter_fields.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "connlist/protocol_text.h"
#include "connlist/tcp_state_text.h"
#include "snapshot/text_forms.h"
#include "snapshot/whole_number.h"
#include "text/ascii_case.h"
#include "text/ui_text.h"
#include "view/row_filter_messages.h"
#include "view/visible_text.h"

namespace halvane {
namespace {

// What a field's value is and how it is compared.
enum class ValueKind { Text, Address, Pid, Port, State, Protocol };

struct NamedField {
  std::string_view name;
  ValueKind kind;
  std::vector<Column> columns;
};

// The filter's own fields; they come before the columns' field names.
const std::array<NamedField, 10>& OwnFields() {
  // Each entry's columns become the term's columns; port and ip list both ends.
  static const std::array<NamedField, 10> kFields = {{
      {"pid", ValueKind::Pid, {Column::ProcessId}},
      {"proc", ValueKind::Text, {Column::Process}},
      {"port", ValueKind::Port, {Column::LocalPort, Column::RemotePort}},
      {"lport", ValueKind::Port, {Column::LocalPort}},
      {"rport", ValueKind::Port, {Column::RemotePort}},
      {"ip", ValueKind::Address, {Column::LocalIp, Column::RemoteIp}},
      {"state", ValueKind::State, {Column::State}},
      {"proto", ValueKind::Protocol, {Column::Protocol}},
      {"user", ValueKind::Text, {Column::User}},
      {"path", ValueKind::Text, {Column::FilePath}},
  }};
  return kFields;
}

// The English names of the TCP states, by the codes TcpStateText reads.
constexpr std::array<std::string_view, 12> kStateNames = {
    "closed",    "listen",     "syn_sent", "syn_received", "established", "fin_wait1",
    "fin_wait2", "close_wait", "closing",  "last_ack",     "time_wait",   "delete_tcb"};

struct ProtocolName {
  std::string_view name;
  std::vector<std::string> texts;
};

const std::array<ProtocolName, 8>& ProtocolNames() {
  // The names without a family list both the IPv4 and IPv6 texts, so proto:udp equals either.
  static const std::array<ProtocolName, 8> kNames = {{
      {"tcp", {std::string(kTcpText), std::string(kTcp6Text)}},
      {"tcp4", {std::string(kTcpText)}},
      {"tcp6", {std::string(kTcp6Text)}},
      {"tcpv6", {std::string(kTcp6Text)}},
      {"udp", {std::string(kUdpText), std::string(kUdp6Text)}},
      {"udp4", {std::string(kUdpText)}},
      {"udp6", {std::string(kUdp6Text)}},
      {"udpv6", {std::string(kUdp6Text)}},
  }};
  return kNames;
}

const NamedField* FindOwnField(std::string_view name) {
  for (const NamedField& field : OwnFields())
    if (EqualsIgnoringAsciiCase(field.name, name))
      return &field;
  return nullptr;
}

const ColumnInfo* FindNamedColumn(std::string_view name) {
  for (const ColumnInfo& info : ViewColumns())
    if (info.fieldName != nullptr && EqualsIgnoringAsciiCase(info.fieldName, name))
      return &info;
  return nullptr;
}

// Tr translates the message, and the culprit follows it, passed through VisibleText.
void Fail(FilterTerm& term, const char* message, std::string_view culprit = {}) {
  term.error = Tr(message) + VisibleText(culprit);
}

void Contain(FilterTerm& term) {
  term.match = FilterMatch::Contains;
  // Only ASCII letters are lowered, so UTF-8 values keep their bytes.
  term.texts = {AsciiLower(term.value)};
}

void Equal(FilterTerm& term, std::vector<std::string> texts) {
  term.match = FilterMatch::Equals;
  term.texts = std::move(texts);
}

void CompileNumber(FilterTerm& term, ValueKind kind) {
  if (kind == ValueKind::Pid) {
    // A readable pid is rewritten by PidText so that it equals the shown cell text byte for byte.
    if (const auto pid = WholeNumber<std::uint32_t>(term.value))
      return Equal(term, {PidText(*pid)});
    return Fail(term, RowFilterMessages::kBadPid, term.value);
  }
  // Any other numeric kind is a port, read as a 16-bit number and written by PortText.
  if (const auto port = WholeNumber<std::uint16_t>(term.value))
    return Equal(term, {PortText(*port)});
  Fail(term, RowFilterMessages::kBadPort, term.value);
}

bool IsPartOfAStateText(std::string_view value) {
  // Codes run from 1 to 12, each one a kStateNames index plus one; the raw value, not lowered, is
  // searched for in every state text.
  for (std::int32_t code = 1; code <= static_cast<std::int32_t>(kStateNames.size()); ++code)
    if (TcpStateText(code).find(value) != std::string::npos)
      return true;
  return false;
}

// An English name is the one state; any other text is looked for in the state texts.
void CompileState(FilterTerm& term) {
  std::string name = AsciiLower(term.value);
  // Hyphens become underscores, so state:Time-Wait names time_wait.
  std::replace(name.begin(), name.end(), '-', '_');
  const auto named = std::find(kStateNames.begin(), kStateNames.end(), name);
  // E.g. listen, at index 1, becomes code 2, and the term equals that state's text exactly.
  if (named != kStateNames.end())
    return Equal(
        term,
        {std::string(TcpStateText(static_cast<std::int32_t>(named - kStateNames.begin()) + 1))});
  // Contain then stores the lowered value as a substring to find in the state column.
  if (IsPartOfAStateText(term.value))
    return Contain(term);
  Fail(term, RowFilterMessages::kUnknownState, term.value);
}

// An IPv4-mapped IPv6 address ("::ffff:127.0.0.1") looks for its IPv4 address: a socket that
// speaks IPv4 through an IPv6 one shows as an IPv4 row.
void CompileAddress(FilterTerm& term) {
  constexpr std::string_view kMapped = "::ffff:";
  Contain(term);
  std::string& text = term.texts.front();
  if (text.starts_with(kMapped) && text.find('.') != std::string::npos)
    text.erase(0, kMapped.size());
}

void CompileProtocol(FilterTerm& term) {
  // Names compare ignoring ASCII case; e.g. TCP6 equals only the IPv6 TCP text.
  for (const ProtocolName& protocol : ProtocolNames())
    if (EqualsIgnoringAsciiCase(protocol.name, term.value))
      return Equal(term, protocol.texts);
  Fail(term, RowFilterMessages::kUnknownProtocol, term.value);
}

void CompileValue(FilterTerm& term, ValueKind kind) {
  switch (kind) {
    case ValueKind::Text:
      return Contain(term);
    case ValueKind::Address:
      return CompileAddress(term);
    case ValueKind::Pid:
    case ValueKind::Port:
      return CompileNumber(term, kind);
    case ValueKind::State:
      return CompileState(term);
    case ValueKind::Protocol:
      return CompileProtocol(term);
  }
}

}  // namespace

bool IsFilterField(std::string_view name) {
  return FindOwnField(name) != nullptr || FindNamedColumn(name) != nullptr;
}

void CompileFieldTerm(FilterTerm& term) {
  const NamedField* own = FindOwnField(term.field);
  const ColumnInfo* named = own != nullptr ? nullptr : FindNamedColumn(term.field);
  // An unknown name fails before an empty value is checked: foo: reports the field, and pid:
  // reports the missing value.
  if (own == nullptr && named == nullptr)
    return Fail(term, RowFilterMessages::kUnknownField, term.field);
  if (term.value.empty())
    return Fail(term, RowFilterMessages::kMissingValue, term.field);
  // A column field name always gets a substring test on its one column, whatever that column
  // holds.
  if (named != nullptr) {
    term.columns = {named};
    return Contain(term);
  }
  for (Column column : own->columns)
    term.columns.push_back(&InfoOf(column));
  CompileValue(term, own->kind);
}

void CompilePlainWord(FilterTerm& term) {
  if (term.value.empty())
    return Fail(term, RowFilterMessages::kEmptyWord);
  // A plain word has no columns of its own; searchedColumns tells matching to use the caller's
  // columns.
  term.searchedColumns = true;
  Contain(term);
}

}  // namespace halvane
