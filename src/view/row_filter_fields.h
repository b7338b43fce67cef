#pragma once
#include <string_view>

#include "view/row_filter.h"

namespace halvane {

// Whether a field term may have that name: one of the filter's own fields or a column's field
// name, in any case.
bool IsFilterField(std::string_view name);

// Makes a term with a known field look at that field's columns, or gives it the error its
// value earns. `term.field` and `term.value` are set.
void CompileFieldTerm(FilterTerm& term);

// Makes a term a plain word over the caller's searched columns. `term.value` is set.
void CompilePlainWord(FilterTerm& term);

}  // namespace halvane
