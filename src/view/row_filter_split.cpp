/*
 * Splits a filter text into raw terms and later strips quotes from their values. SplitFilterTerms
 * skips blanks, then scans each term up to the next blank outside quotes, flipping a quoted flag
 * at every unescaped double quote. TermAt records the term's place, drops a leading '-' and lets
 * SplitName part a leading field name from the rest. The views in each term point into the
 * caller's text, which must outlive them.
 */
#include "view/row_filter_split.h"

namespace halvane {
namespace {

constexpr char kQuote = '"';
constexpr char kEscape = '\\';

// A backslash before a quote makes it a quote to look for, not one that opens or closes.
constexpr bool EscapedQuoteAt(std::string_view text, std::size_t at) {
  return text[at] == kEscape && at + 1 < text.size() && text[at + 1] == kQuote;
}

constexpr bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

constexpr bool IsAsciiLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

constexpr bool IsNameChar(char c) {
  return IsAsciiLetter(c) || (c >= '0' && c <= '9') || c == '_';
}

// A name begins with a letter, so "10.0.0.1:80" and "2001:db8::1" are no field terms.
void SplitName(RawFilterTerm& term) {
  const std::string_view body = term.body;
  std::size_t end = 0;
  while (end < body.size() && IsNameChar(body[end]))
    ++end;
  if (end > 0 && IsAsciiLetter(body.front()) && end < body.size() && body[end] == ':') {
    term.name = body.substr(0, end);
    term.rest = body.substr(end + 1);
  } else {
    term.rest = body;
  }
}

// begin always sits on a non-blank byte, so the body is never empty before its '-' is removed. For
// "-port:80" the length is 8 and the body "port:80".
RawFilterTerm TermAt(std::string_view text, std::size_t begin, std::size_t end, bool openQuote) {
  RawFilterTerm term;
  term.offset = begin;
  term.length = end - begin;
  term.openQuote = openQuote;
  term.body = text.substr(begin, end - begin);
  term.negated = term.body.front() == '-';
  if (term.negated)
    term.body.remove_prefix(1);
  SplitName(term);
  return term;
}

}  // namespace

std::vector<RawFilterTerm> SplitFilterTerms(std::string_view text) {
  std::vector<RawFilterTerm> terms;
  std::size_t at = 0;
  while (at < text.size()) {
    if (IsBlank(text[at])) {
      ++at;
      continue;
    }
    const std::size_t begin = at;
    bool quoted = false;
    // A term that reaches the end of the text while quoted comes out with openQuote set. After an
    // escaped quote the extra step lets the loop's own step pass the quote, so it never flips the
    // flag.
    for (; at < text.size() && (quoted || !IsBlank(text[at])); ++at) {
      if (EscapedQuoteAt(text, at))
        ++at;
      else if (text[at] == kQuote)
        quoted = !quoted;
    }
    terms.push_back(TermAt(text, begin, at, quoted));
  }
  return terms;
}

std::string WithoutQuotes(std::string_view text) {
  std::string plain;
  plain.reserve(text.size());
  for (std::size_t at = 0; at < text.size(); ++at) {
    // For a\"b"c the result is a"bc.
    if (EscapedQuoteAt(text, at))
      plain += text[++at];
    else if (text[at] != kQuote)
      plain += text[at];
  }
  return plain;
}

}  // namespace halvane
