#include "view/column_values.h"

#include <memory>

#include "connlist/tcp_state_text.h"
#include "snapshot/whole_number.h"

namespace halvane {
namespace {

template <typename... Visitors>
struct Overload : Visitors... {
  using Visitors::operator()...;
};
template <typename... Visitors>
Overload(Visitors...) -> Overload<Visitors...>;

// The row's owner details, or details with every field unknown. Looked up only for their own
// fields: a row's other fields need not reach into the process's blocks.
const OwnerDetails& OwnerOf(const ConnectionRow& rec) {
  static const OwnerDetails kUnknown;
  const OwnerDetails* owner = rec.Process->Owner.get();
  return owner != nullptr ? *owner : kUnknown;
}

template <typename Number>
FieldText NumberField(const std::optional<Number>& number) {
  return number ? FieldText(static_cast<std::uint64_t>(*number)) : FieldText();
}

CellValue NumberCell(std::optional<std::uint64_t> number) {
  if (!number)
    return ReadCell(SortKind::Text, {});
  return {CellGroup::Value, 0, *number, {}};
}

}  // namespace

FieldText ColumnText(const ConnectionRow& rec, const ColumnInfo& info) {
  return std::visit(Overload{
                        [](std::monostate) { return FieldText(); },
                        [&](RowText f) { return FieldText(rec.*f); },
                        [&](ProcessText f) { return FieldText((*rec.Process).*f); },
                        [&](OwnerText f) { return FieldText(OwnerOf(rec).*f); },
                        [&](RowPort f) { return NumberField(rec.*f); },
                        [&](RowCount f) { return NumberField(rec.*f); },
                        [&](ProcessPid f) { return NumberField((*rec.Process).*f); },
                        [&](OwnerPid f) { return NumberField(OwnerOf(rec).*f); },
                        [&](OwnerTime f) {
                          const std::optional<LocalTime>& time = OwnerOf(rec).*f;
                          return time ? FieldText(*time) : FieldText();
                        },
                        [&](RowState) { return FieldText(StateTextOf(rec)); },
                    },
                    info.field);
}

TrafficCount CountOf(const ConnectionRow& rec, const ColumnInfo& info) {
  const RowCount* count = std::get_if<RowCount>(&info.field);
  return count != nullptr ? rec.**count : std::nullopt;
}

CellValue ColumnCell(const ConnectionRow& rec, const ColumnInfo& info) {
  const auto text = [&](std::string_view t) { return ReadCell(info.sortKind, t); };
  const auto number = [](const auto& n) {
    return NumberCell(n ? std::optional<std::uint64_t>(*n) : std::nullopt);
  };
  return std::visit(
      Overload{
          [&](std::monostate) { return text({}); },
          [&](RowText f) { return text(rec.*f); },
          [&](ProcessText f) { return text((*rec.Process).*f); },
          [&](OwnerText f) { return text(OwnerOf(rec).*f); },
          [&](RowPort f) { return number(rec.*f); },
          [&](RowCount f) { return number(rec.*f); },
          [&](ProcessPid f) { return number((*rec.Process).*f); },
          [&](OwnerPid f) { return number(OwnerOf(rec).*f); },
          [&](OwnerTime f) {
            const std::optional<LocalTime>& time = OwnerOf(rec).*f;
            return NumberCell(time ? std::optional(LocalTimeNumber(*time)) : std::nullopt);
          },
          [&](RowState) { return text(StateTextOf(rec)); },
      },
      info.field);
}

void WriteColumnText(RowParts parts, const ColumnInfo& info, std::string_view text) {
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
  ProcessRec process = *rec.Process;
  OwnerDetails owner = process.Owner ? *process.Owner : OwnerDetails();
  WriteColumnText({rec, process, owner}, info, text);
  if (IsOwnerField(info))
    process.Owner = std::make_shared<const OwnerDetails>(std::move(owner));
  if (IsOwnerField(info) || std::holds_alternative<ProcessText>(info.field) ||
      std::holds_alternative<ProcessPid>(info.field))
    rec.Process = ProcessRef(std::make_shared<const ProcessRec>(std::move(process)));
}

}  // namespace halvane
