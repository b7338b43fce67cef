#include "text/ui_text.h"
#include "view/row_filter.h"
#include "view/row_filter_fields.h"
#include "view/row_filter_messages.h"
#include "view/row_filter_split.h"

namespace halvane {
namespace {

// A name that is no field before a value with a colon is part of an IPv6 address: the whole
// body is a plain word then.
bool IsFieldTerm(const RawFilterTerm& raw) {
  return !raw.name.empty() &&
         (IsFilterField(raw.name) || raw.rest.find(':') == std::string_view::npos);
}

FilterTerm ReadTerm(const RawFilterTerm& raw) {
  FilterTerm term;
  term.offset = raw.offset;
  term.length = raw.length;
  term.negated = raw.negated;
  if (raw.openQuote) {
    term.error = Tr(RowFilterMessages::kOpenQuote);
  } else if (raw.body.empty()) {
    term.error = Tr(RowFilterMessages::kLoneMinus);
  } else if (IsFieldTerm(raw)) {
    term.field = raw.name;
    term.value = WithoutQuotes(raw.rest);
    CompileFieldTerm(term);
  } else {
    term.value = WithoutQuotes(raw.body);
    CompilePlainWord(term);
  }
  return term;
}

}  // namespace

RowFilter ParseRowFilter(std::string_view text) {
  RowFilter filter;
  for (const RawFilterTerm& raw : SplitFilterTerms(text))
    filter.terms.push_back(ReadTerm(raw));
  return filter;
}

}  // namespace halvane
