#include "text/ui_text.h"
#include "view/row_filter.h"
#include "view/row_filter_fields.h"
#include "view/row_filter_messages.h"
#include "view/row_filter_split.h"
#include "view/visible_text.h"

namespace halvane {
namespace {

// A name that is no field before a value with a colon is part of an IPv6 address: the whole
// body is a plain word then.
bool IsFieldTerm(const RawFilterTerm& raw) {
  return !raw.name.empty() &&
         (IsFilterField(raw.name) || raw.rest.find(':') == std::string_view::npos);
}

// ":7001" is a field term without its field; "::1" and ":1:2" are parts of IPv6 addresses.
bool LacksItsName(std::string_view body) {
  return body.size() > 1 && body.front() == ':' && body.find(':', 1) == std::string_view::npos;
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
  } else if (raw.negated && raw.body.front() == '-') {
    term.error = Tr(RowFilterMessages::kExtraMinus) + VisibleText(raw.body);
  } else if (LacksItsName(raw.body)) {
    term.error = Tr(RowFilterMessages::kMissingName) + VisibleText(raw.body);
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
