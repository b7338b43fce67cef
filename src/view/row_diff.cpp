#include "view/row_diff.h"

#include <cstring>
#include <utility>

namespace halvane {
namespace {

void AppendPacked(std::string& into, std::string_view text) {
  const auto length = static_cast<std::uint32_t>(text.size());
  char bytes[sizeof length];
  std::memcpy(bytes, &length, sizeof length);
  into.append(bytes, sizeof bytes);
  into.append(text);
}

}  // namespace

const std::vector<const ColumnInfo*>& RowKeyColumns() {
  static const std::vector<const ColumnInfo*> kKey = {
      &InfoOf(Column::Protocol),  &InfoOf(Column::ProcessId), &InfoOf(Column::LocalIp),
      &InfoOf(Column::LocalPort), &InfoOf(Column::RemoteIp),  &InfoOf(Column::RemotePort)};
  return kKey;
}

const std::vector<std::size_t>& RowKeyPositions() {
  static const std::vector<std::size_t> kPositions = [] {
    std::vector<std::size_t> positions;
    const std::vector<const ColumnInfo*>& fields = RecordFieldColumns();
    for (const ColumnInfo* key : RowKeyColumns())
      for (std::size_t f = 0; f < fields.size(); ++f)
        if (fields[f] == key)
          positions.push_back(f);
    return positions;
  }();
  return kPositions;
}

void PackTexts(const std::vector<std::string_view>& texts, std::string& into) {
  into.clear();
  for (std::string_view text : texts)
    AppendPacked(into, text);
}

void PackFields(const TMyRec& rec, const std::vector<const ColumnInfo*>& fields,
                std::string& into) {
  into.clear();
  for (const ColumnInfo* field : fields)
    AppendPacked(into, ColumnText(rec, *field));
}

std::vector<std::string_view> UnpackFields(std::string_view packed) {
  std::vector<std::string_view> texts;
  std::uint32_t length = 0;
  while (packed.size() >= sizeof length) {
    std::memcpy(&length, packed.data(), sizeof length);
    packed.remove_prefix(sizeof length);
    texts.push_back(packed.substr(0, length));
    packed.remove_prefix(texts.back().size());
  }
  return texts;
}

RowDiff::RowDiff(std::vector<const ColumnInfo*> fields) : fields_(std::move(fields)) {}

const RowDiff::Changes& RowDiff::Next(const std::vector<const TMyRec*>& rows) {
  ++round_;
  changes_.added.clear();
  changes_.changed.clear();
  changes_.removed.clear();
  for (const TMyRec* rec : rows)
    Visit(rec);
  CollectRemoved();
  return changes_;
}

void RowDiff::Visit(const TMyRec* rec) {
  PackFields(*rec, RowKeyColumns(), key_);
  KeySlot& slot = slots_[key_];
  if (slot.round != round_) {
    slot.round = round_;
    slot.seen = 0;
  }
  const std::uint32_t occurrence = slot.seen++;
  PackFields(*rec, fields_, packed_);
  if (occurrence == slot.occurrences.size()) {
    slot.occurrences.push_back(packed_);
    changes_.added.push_back({rec, occurrence, {}});
    return;
  }
  std::string& stored = slot.occurrences[occurrence];
  if (stored == packed_)
    return;
  changes_.changed.push_back({rec, occurrence, std::move(stored)});
  stored = packed_;
}

// Keys not seen this refresh lose every occurrence; keys seen fewer times lose the last ones.
void RowDiff::CollectRemoved() {
  for (auto it = slots_.begin(); it != slots_.end();) {
    KeySlot& slot = it->second;
    const std::uint32_t kept = slot.round == round_ ? slot.seen : 0;
    for (std::uint32_t n = kept; n < slot.occurrences.size(); ++n)
      changes_.removed.push_back({n, std::move(slot.occurrences[n])});
    slot.occurrences.resize(kept);
    it = kept == 0 ? slots_.erase(it) : std::next(it);
  }
}

}  // namespace halvane
