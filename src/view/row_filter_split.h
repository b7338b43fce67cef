#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace halvane {

// One blank-separated term of a filter text, before its field is looked up. The views point
// into the filter text.
struct RawFilterTerm {
  std::size_t offset = 0;
  std::size_t length = 0;
  bool negated = false;    // it begins with '-'
  bool openQuote = false;  // the text ends inside its quotes
  std::string_view body;   // the term without its '-'
  std::string_view name;   // an unquoted name before a ':' at the start of the body, or empty
  std::string_view rest;   // what follows that ':'; the body when there is no name
};

// The terms of a filter text: runs of bytes between ASCII blanks, where blanks between double
// quotes belong to the term. A backslash before a double quote makes it a quote to look for.
std::vector<RawFilterTerm> SplitFilterTerms(std::string_view text);

// The text with its double quotes taken out, and each \" made a quote.
std::string WithoutQuotes(std::string_view text);

}  // namespace halvane
