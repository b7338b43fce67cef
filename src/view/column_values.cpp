/*
 * Reads and writes a row's cells through each column's RecField. ValueOf follows the member
 * pointer held in the variant to a text view, a widened number or a time. ColumnText, ColumnCell
 * and CountOf shape that value for display, sorting and traffic. SetColumnText goes the other way,
 * parsing text into the field. Because the process block and its owner details are held as const,
 * it edits copies and installs new blocks.
 */
#include "view/column_values.h"

#include <memory>

#include "connlist/tcp_state_text.h"
#include "snapshot/whole_number.h"

namespace halvane {
namespace {

// Lets one std::visit take a set of lambdas, one per alternative.
template <typename... Visitors>
struct Overload : Visitors... {
  using Visitors::operator()...;
};
template <typename... Visitors>
Overload(Visitors...) -> Overload<Visitors...>;

// The row's owner details, or details with every field unknown. Looked up only for their own
// fields: a row's other fields need not reach into the process's blocks.
const OwnerDetails& OwnerOf(const ConnectionRow& rec) {
  // One shared default object, so a row without owner details reads every owner field as unknown
  // rather than following a null pointer.
  static const OwnerDetails kUnknown;
  const OwnerDetails* owner = rec.Process->Owner.get();
  return owner != nullptr ? *owner : kUnknown;
}

// A field's value as the row holds it: a text that lives as long as the row (or the program),
// a number, a time, or none of them.
using FieldValue =
    std::variant<std::string_view, std::optional<std::uint64_t>, std::optional<LocalTime>>;

template <typename Number>
FieldValue Widened(const std::optional<Number>& number) {
  // Ports, PIDs and counts of any width become one optional 64-bit number, so every kind needs
  // just one alternative.
  return number ? std::optional<std::uint64_t>(*number) : std::nullopt;
}

// The one place that knows where each kind of field lives.
FieldValue ValueOf(const ConnectionRow& rec, const RecField& field) {
  // Columns with no field read as empty text; the state column reads the text StateTextOf makes
  // from the row.
  return std::visit(Overload{
                        [](std::monostate) { return FieldValue(std::string_view()); },
                        [&](RowText f) { return FieldValue((rec.*f).view()); },
                        [&](ProcessText f) { return FieldValue(((*rec.Process).*f).view()); },
                        [&](OwnerText f) { return FieldValue((OwnerOf(rec).*f).view()); },
                        [&](RowPort f) { return Widened(rec.*f); },
                        [&](RowCount f) { return Widened(rec.*f); },
                        [&](ProcessPid f) { return Widened((*rec.Process).*f); },
                        [&](OwnerPid f) { return Widened(OwnerOf(rec).*f); },
                        [&](OwnerTime f) { return FieldValue(OwnerOf(rec).*f); },
                        [&](RowState) { return FieldValue(StateTextOf(rec)); },
                    },
                    field);
}

}  // namespace

FieldText ColumnText(const ConnectionRow& rec, const ColumnInfo& info) {
  return std::visit(Overload{
                        [](std::string_view text) { return FieldText(text); },
                        [](std::optional<std::uint64_t> number) {
                          return number ? FieldText(*number) : FieldText();
                        },
                        [](const std::optional<LocalTime>& time) {
                          return time ? FieldText(*time) : FieldText();
                        },
                    },
                    ValueOf(rec, info.field));
}

TrafficCount CountOf(const ConnectionRow& rec, const ColumnInfo& info) {
  const RowCount* count = std::get_if<RowCount>(&info.field);
  // Only traffic fields give a count; any other column gives none.
  return count != nullptr ? rec.**count : std::nullopt;
}

CellValue ColumnCell(const ConnectionRow& rec, const ColumnInfo& info) {
  // Text goes through ReadCell under the column's kind, while numbers and times become Value cells
  // directly, whatever the kind. A missing one is the default NoValue cell with empty text, which
  // IsEmptyCell reports as empty.
  return std::visit(
      Overload{
          [&](std::string_view text) { return ReadCell(info.sortKind, text); },
          [](std::optional<std::uint64_t> number) {
            return number ? CellValue{CellGroup::Value, 0, *number, {}} : CellValue{};
          },
          [](const std::optional<LocalTime>& time) {
            return time ? CellValue{CellGroup::Value, 0, LocalTimeNumber(*time), {}} : CellValue{};
          },
      },
      ValueOf(rec, info.field));
}

void WriteColumnText(RowParts parts, const ColumnInfo& info, std::string_view text) {
  // A port, count or PID that WholeNumber cannot read is stored as none, and an unreadable time
  // likewise comes from ReadLocalTime.
  std::visit(Overload{
                 [](std::monostate) {},
                 [&](RowText f) { parts.row.*f = text; },
                 [&](ProcessText f) { parts.process.*f = text; },
                 [&](OwnerText f) { parts.owner.*f = text; },
                 [&](RowPort f) { parts.row.*f = WholeNumber<std::uint16_t>(text); },
                 [&](RowCount f) { parts.row.*f = WholeNumber<std::uint64_t>(text); },
                 [&](ProcessPid f) { parts.process.*f = WholeNumber<std::uint32_t>(text); },
                 [&](OwnerPid f) { parts.owner.*f = WholeNumber<std::uint32_t>(text); },
                 [&](OwnerTime f) { parts.owner.*f = ReadLocalTime(text); },
                 [&](RowState) {
                   parts.row.StateCode = TcpStateCodeOf(text);
                   // Clearing Closed lets the written state come from the text alone.
                   parts.row.Closed = false;
                 },
             },
             info.field);
}

bool IsOwnerField(const ColumnInfo& info) {
  return std::holds_alternative<OwnerText>(info.field) ||
         std::holds_alternative<OwnerPid>(info.field) ||
         std::holds_alternative<OwnerTime>(info.field);
}

void SetColumnText(ConnectionRow& rec, const ColumnInfo& info, std::string_view text) {
  // The process block is const, so this copies it along with its owner details (or empty ones) and
  // edits the copies through WriteColumnText. New blocks are then swapped in, and other holders of
  // the old blocks keep them unchanged.
  ProcessRec process = *rec.Process;
  OwnerDetails owner = process.Owner ? *process.Owner : OwnerDetails();
  WriteColumnText({rec, process, owner}, info, text);
  // New owner details are made only when an owner field was written, so other writes leave a
  // missing owner missing.
  if (IsOwnerField(info))
    process.Owner = std::make_shared<const OwnerDetails>(std::move(owner));
  // Row fields were already written into rec through parts.row; the process block is replaced only
  // for owner, process text and process PID fields.
  if (IsOwnerField(info) || std::holds_alternative<ProcessText>(info.field) ||
      std::holds_alternative<ProcessPid>(info.field))
    rec.Process = ProcessRef(std::make_shared<const ProcessRec>(std::move(process)));
}

}  // namespace halvane
