#include <algorithm>

#include "view/column_values.h"
#include "view/row_filter.h"

namespace halvane {
namespace {

// What to OR into a byte of the text before comparing it with a byte of a lower-case needle:
// 0x20 folds A-Z onto a-z when the needle's byte is a letter; other bytes compare as they are.
constexpr unsigned char FoldMask(unsigned char needleByte) {
  return needleByte >= 'a' && needleByte <= 'z' ? 0x20 : 0;
}

bool FoldedEquals(const char* text, std::string_view lowerNeedle) {
  for (char c : lowerNeedle) {
    const auto n = static_cast<unsigned char>(c);
    if ((static_cast<unsigned char>(*text++) | FoldMask(n)) != n)
      return false;
  }
  return true;
}

// Whether the text holds the needle, A-Z folded on the fly: no lowered copy of the text.
bool ContainsFolded(std::string_view text, std::string_view lowerNeedle) {
  if (lowerNeedle.empty())
    return true;
  if (text.size() < lowerNeedle.size())
    return false;
  const auto first = static_cast<unsigned char>(lowerNeedle.front());
  const unsigned char mask = FoldMask(first);
  const std::string_view tail = lowerNeedle.substr(1);
  const char* const last = text.data() + (text.size() - lowerNeedle.size());
  for (const char* at = text.data(); at <= last; ++at)
    if ((static_cast<unsigned char>(*at) | mask) == first && FoldedEquals(at + 1, tail))
      return true;
  return false;
}

bool TextMatches(const FilterTerm& term, std::string_view text) {
  if (term.match == FilterMatch::Contains)
    return ContainsFolded(text, term.texts.front());
  return std::find(term.texts.begin(), term.texts.end(), text) != term.texts.end();
}

bool AnySearchedColumnMatches(const FilterTerm& term, const ConnectionRow& rec,
                              std::span<const int> searchedColumns) {
  for (int index : searchedColumns) {
    const ColumnInfo* info = FindColumn(index);
    if (info != nullptr && TextMatches(term, ColumnText(rec, *info)))
      return true;
  }
  return false;
}

bool AnyOwnColumnMatches(const FilterTerm& term, const ConnectionRow& rec) {
  return std::any_of(term.columns.begin(), term.columns.end(), [&](const ColumnInfo* info) {
    return TextMatches(term, ColumnText(rec, *info));
  });
}

bool TermHolds(const FilterTerm& term, const ConnectionRow& rec,
               std::span<const int> searchedColumns) {
  const bool found = term.searchedColumns ? AnySearchedColumnMatches(term, rec, searchedColumns)
                                          : AnyOwnColumnMatches(term, rec);
  return found != term.negated;
}

}  // namespace

bool RowFilter::HasErrors() const {
  return std::any_of(terms.begin(), terms.end(),
                     [](const FilterTerm& term) { return !term.Valid(); });
}

bool MatchesFilter(const RowFilter& filter, const ConnectionRow& rec,
                   std::span<const int> searchedColumns) {
  return std::all_of(filter.terms.begin(), filter.terms.end(), [&](const FilterTerm& term) {
    return !term.Valid() || TermHolds(term, rec, searchedColumns);
  });
}

}  // namespace halvane
