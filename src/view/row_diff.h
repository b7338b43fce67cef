#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "connlist/connection_row.h"
#include "view/column_table.h"
#include "view/hash_index.h"

namespace halvane {

// The fields that name a row across refreshes: what the merge pairs rows with endpoints by
// (PID, local and remote address and port, in the array of the row's protocol), with the
// protocol text itself. Several rows can share one key (a process can hold two sockets that
// look alike, and a closed row can stand beside the new endpoint of its key); the n-th row of a
// key in list order is its occurrence n, counted from 0.
const std::vector<const ColumnInfo*>& RowKeyColumns();
// The position of each key column among RecordFieldColumns().
const std::vector<std::size_t>& RowKeyPositions();

// Field texts packed into one string (each as a 4-byte length and its bytes): the fields a
// changed or removed row had, and the stream reader's keys.
void PackFields(const ConnectionRow& rec, const std::vector<const ColumnInfo*>& fields,
                std::string& into);
void PackTexts(const std::vector<std::string_view>& texts, std::string& into);
std::vector<std::string_view> UnpackFields(std::string_view packed);

// What changed between the rows of one refresh and those of the one before, by key and
// occurrence, comparing the texts of the given fields. A row is kept as the field texts it had
// (copies of the record's texts, which share their long texts), so an unchanged row costs a
// lookup of its key and a comparison of its fields, nothing written.
class RowDiff {
 public:
  struct Present {
    const ConnectionRow* row;
    std::uint32_t occurrence;
    std::string before;  // changed rows: their packed fields at the refresh before
  };
  struct Gone {
    std::uint32_t occurrence;
    std::string before;  // the packed fields it had
  };
  struct Changes {
    std::vector<Present> added;    // in list order
    std::vector<Present> changed;  // in list order
    std::vector<Gone> removed;     // in no particular order
    bool Empty() const { return added.empty() && changed.empty() && removed.empty(); }
  };

  // `fields` are compared; they must include every key column.
  explicit RowDiff(std::vector<const ColumnInfo*> fields);

  // The changes from the rows of the last call (none before the first) to these.
  const Changes& Next(const std::vector<const ConnectionRow*>& rows);
  const std::vector<const ColumnInfo*>& Fields() const { return fields_; }

 private:
  using Kept = std::vector<RecText>;  // a row's texts of fields_, as last seen
  struct KeySlot {
    std::vector<Kept> occurrences;  // by occurrence; the first holds the key
    std::uint64_t hash = 0;         // of the key
    std::uint64_t round = 0;        // the last refresh that saw the key
    std::uint32_t seen = 0;         // rows of the key seen in that refresh
  };
  std::uint64_t KeyHash(const ConnectionRow& rec) const;
  bool HasKeyOf(const Kept& kept, const ConnectionRow& rec) const;
  bool SameFields(const Kept& kept, const ConnectionRow& rec) const;
  void Keep(const ConnectionRow& rec, Kept& into) const;
  std::string Packed(const Kept& kept) const;
  std::uint32_t SlotOf(const ConnectionRow& rec, std::size_t row);
  std::uint32_t FindSlot(const ConnectionRow& rec);
  void Visit(const ConnectionRow* rec, std::size_t row);
  void CollectRemoved();
  void DropUnseenSlots();

  std::vector<const ColumnInfo*> fields_;
  std::vector<std::size_t> keyFields_;  // positions of the key columns among fields_
  std::vector<KeySlot> slots_;          // in the order their keys were first seen
  HashIndex index_;                     // slots_ by the hash of their key
  // The slot of each row of the refresh before, by its place in the list, and of this one's:
  // where a list keeps its order, the row at a place has the key it had.
  std::vector<std::uint32_t> lastSlots_, slotsNow_;
  std::uint64_t round_ = 0;
  Changes changes_;
};

}  // namespace halvane
