/*
 * Reports what changed between two refreshes of the connection list, with rows paired by key texts
 * and occurrence. Next visits rows in list order, finding each key's slot through the previous
 * refresh's slot at the same place or through a hash index, and compares the row with that slot's
 * kept texts for its occurrence. Afterwards, occurrences not reached this round are reported as
 * removed, and slots left empty are erased and the index rebuilt. Packed texts are a 4-byte length
 * in native byte order followed by the bytes.
 */
#include "view/row_diff.h"

#include <cstring>
#include <functional>
#include <utility>

#include "view/column_values.h"

namespace halvane {
namespace {

// E.g. "ab" appends four length bytes, then a and b.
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

void PackFields(const ConnectionRow& rec, const std::vector<const ColumnInfo*>& fields,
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
    // substr keeps at most what remains, and a tail shorter than 4 bytes is ignored.
    texts.push_back(packed.substr(0, length));
    packed.remove_prefix(texts.back().size());
  }
  return texts;
}

RowDiff::RowDiff(std::vector<const ColumnInfo*> fields) : fields_(std::move(fields)) {
  for (const ColumnInfo* key : RowKeyColumns())
    for (std::size_t f = 0; f < fields_.size(); ++f)
      if (fields_[f] == key)
        keyFields_.push_back(f);
}

// round_ marks which slots this refresh touched, so seen counts need no reset pass over all slots.
const RowDiff::Changes& RowDiff::Next(const std::vector<const ConnectionRow*>& rows) {
  ++round_;
  changes_.added.clear();
  changes_.changed.clear();
  changes_.removed.clear();
  slotsNow_.clear();
  for (std::size_t row = 0; row < rows.size(); ++row)
    Visit(rows[row], row);
  // This swap must come before CollectRemoved, whose compaction clears lastSlots_ once slot
  // positions shift; in the other order, stale positions would survive.
  lastSlots_.swap(slotsNow_);
  CollectRemoved();
  return changes_;
}

std::uint64_t RowDiff::KeyHash(const ConnectionRow& rec) const {
  std::uint64_t hash = 0;
  for (std::size_t f : keyFields_) {
    hash ^= std::hash<std::string_view>{}(ColumnText(rec, *fields_[f]).view());
    // Multiplying and shifting after each text means the same texts in different key fields hash
    // differently.
    hash *= 0x9E3779B97F4A7C15ULL;
    hash ^= hash >> 29;
  }
  return hash;
}

bool RowDiff::HasKeyOf(const Kept& kept, const ConnectionRow& rec) const {
  for (std::size_t f : keyFields_)
    if (!(kept[f] == ColumnText(rec, *fields_[f])))
      return false;
  return true;
}

bool RowDiff::SameFields(const Kept& kept, const ConnectionRow& rec) const {
  for (std::size_t f = 0; f < fields_.size(); ++f)
    if (!(kept[f] == ColumnText(rec, *fields_[f])))
      return false;
  return true;
}

void RowDiff::Keep(const ConnectionRow& rec, Kept& into) const {
  into.resize(fields_.size());
  for (std::size_t f = 0; f < fields_.size(); ++f)
    into[f] = ColumnText(rec, *fields_[f]);
}

std::string RowDiff::Packed(const Kept& kept) const {
  std::string packed;
  for (const RecText& text : kept)
    AppendPacked(packed, text.view());
  return packed;
}

std::uint32_t RowDiff::SlotOf(const ConnectionRow& rec, std::size_t row) {
  // When the list keeps its order, the row at this place has the previous refresh's slot; that
  // slot's first occurrence holds the key to check.
  if (row < lastSlots_.size()) {
    const std::uint32_t last = lastSlots_[row];
    if (HasKeyOf(slots_[last].occurrences.front(), rec))
      return last;
  }
  return FindSlot(rec);
}

std::uint32_t RowDiff::FindSlot(const ConnectionRow& rec) {
  const std::uint64_t hash = KeyHash(rec);
  // Equal hashes only nominate a slot; its stored key texts must also match.
  std::uint32_t position = index_.Find(hash, [&](std::uint32_t candidate) {
    return HasKeyOf(slots_[candidate].occurrences.front(), rec);
  });
  if (position == HashIndex::kNone) {
    position = static_cast<std::uint32_t>(slots_.size());
    // A new key's slot starts without occurrences, so Visit reports its first row as added.
    slots_.push_back({{}, hash});
    index_.Add(hash, position);
  }
  return position;
}

void RowDiff::Visit(const ConnectionRow* rec, std::size_t row) {
  slotsNow_.push_back(SlotOf(*rec, row));
  KeySlot& slot = slots_[slotsNow_.back()];
  if (slot.round != round_) {
    slot.round = round_;
    slot.seen = 0;
  }
  const std::uint32_t occurrence = slot.seen++;
  // E.g. a key with two kept rows is seen three times now: occurrences 0 and 1 are compared, and 2
  // equals the size, so it is added.
  if (occurrence == slot.occurrences.size()) {
    Keep(*rec, slot.occurrences.emplace_back());
    changes_.added.push_back({rec, occurrence, {}});
    return;
  }
  Kept& kept = slot.occurrences[occurrence];
  if (SameFields(kept, *rec))
    return;
  // Packed runs before Keep overwrites the texts, so before holds the old fields.
  changes_.changed.push_back({rec, occurrence, Packed(kept)});
  Keep(*rec, kept);
}

// Keys not seen this refresh lose every occurrence; keys seen fewer times lose the last ones.
void RowDiff::CollectRemoved() {
  bool dropped = false;
  for (KeySlot& slot : slots_) {
    // E.g. a key seen once now with three kept occurrences reports 1 and 2 as removed; a slot not
    // seen this round keeps none.
    const std::uint32_t kept = slot.round == round_ ? slot.seen : 0;
    for (std::uint32_t n = kept; n < slot.occurrences.size(); ++n)
      changes_.removed.push_back({n, Packed(slot.occurrences[n])});
    slot.occurrences.resize(kept);
    dropped = dropped || kept == 0;
  }
  if (dropped)
    DropUnseenSlots();
}

void RowDiff::DropUnseenSlots() {
  std::erase_if(slots_, [](const KeySlot& slot) { return slot.occurrences.empty(); });
  lastSlots_.clear();  // the slots moved
  // Positions shifted, so every remaining slot is added again at its new place.
  index_.Clear();
  for (std::uint32_t position = 0; position < slots_.size(); ++position)
    index_.Add(slots_[position].hash, position);
}

}  // namespace halvane
