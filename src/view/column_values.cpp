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

const OwnerDetails* OwnerOf(const ConnectionRow& rec) {
  return rec.Process->Owner.get();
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
  const OwnerDetails* owner = OwnerOf(rec);
  return std::visit(
      Overload{
          [](std::monostate) { return FieldText(); },
          [&](RowText f) { return FieldText(rec.*f); },
          [&](ProcessText f) { return FieldText((*rec.Process).*f); },
          [&](OwnerText f) { return owner ? FieldText(owner->*f) : FieldText(); },
          [&](RowPort f) { return NumberField(rec.*f); },
          [&](RowCount f) { return NumberField(rec.*f); },
          [&](ProcessPid f) { return NumberField((*rec.Process).*f); },
          [&](OwnerPid f) { return owner ? NumberField(owner->*f) : FieldText(); },
          [&](OwnerTime f) { return owner && owner->*f ? FieldText(*(owner->*f)) : FieldText(); },
          [&](RowState) { return FieldText(StateTextOf(rec)); },
      },
      info.field);
}

ByteCount CountOf(const ConnectionRow& rec, const ColumnInfo& info) {
  const RowCount* count = std::get_if<RowCount>(&info.field);
  return count != nullptr ? rec.**count : std::nullopt;
}

CellValue ColumnCell(const ConnectionRow& rec, const ColumnInfo& info) {
  const OwnerDetails* owner = OwnerOf(rec);
  const auto text = [&](std::string_view t) { return ReadCell(info.sortKind, t); };
  const auto number = [](const auto& n) {
    return NumberCell(n ? std::optional<std::uint64_t>(*n) : std::nullopt);
  };
  return std::visit(
      Overload{
          [&](std::monostate) { return text({}); },
          [&](RowText f) { return text(rec.*f); },
          [&](ProcessText f) { return text((*rec.Process).*f); },
          [&](OwnerText f) { return text(owner ? (owner->*f).view() : std::string_view()); },
          [&](RowPort f) { return number(rec.*f); },
          [&](RowCount f) { return number(rec.*f); },
          [&](ProcessPid f) { return number((*rec.Process).*f); },
          [&](OwnerPid f) { return owner ? number(owner->*f) : NumberCell(std::nullopt); },
          [&](OwnerTime f) {
            return owner && owner->*f ? NumberCell(LocalTimeNumber(*(owner->*f)))
                                      : NumberCell(std::nullopt);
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
