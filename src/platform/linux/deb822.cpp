/*
 * Parses deb822 text into paragraphs of name and value pairs, kept in file order. ParseDeb822
 * walks the lines with a flag that says whether a paragraph is open. A blank line closes it, the
 * next field line opens a new one, and indented lines extend the last field's value. Field and Has
 * compare names ignoring ASCII case and use the first match.
 */
#include "platform/linux/deb822.h"

#include "platform/linux/text_lines.h"
#include "text/ascii_case.h"

namespace halvane {

namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// A field name is not empty, starts with no '#' and holds no control character.
bool IsFieldName(std::string_view name) {
  if (name.empty() || name.front() == '#') {
    return false;
  }
  for (const char c : name) {
    if (static_cast<unsigned char>(c) < 0x20 || c == '\x7f') {
      return false;
    }
  }
  return true;
}

// Feeds the lines to `take` without their terminators, "\r\n" as well as "\n".
template <typename Take>
void ForEachLineOfEither(std::string_view bytes, Take take) {
  ForEachLine(bytes, [&take](std::string_view line) {
    if (!line.empty() && line.back() == '\r') {
      line.remove_suffix(1);
    }
    take(line);
  });
}

// Continuation lines are trimmed and joined with '\n', and a lone "." stands for an empty line; a
// field whose own line is empty, such as "Files:" followed by " *", gets "*" with no leading
// newline.
void AppendContinuation(std::string& value, std::string_view line) {
  std::string_view text = TrimBlanks(line);
  if (text == ".") {
    text = {};
  }
  if (!value.empty()) {
    value += '\n';
  }
  value += text;
}

}  // namespace

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) {
    text.remove_prefix(1);
  }
  while (!text.empty() && IsBlank(text.back())) {
    text.remove_suffix(1);
  }
  return text;
}

std::string_view FirstLine(std::string_view value) {
  return TrimBlanks(value.substr(0, value.find('\n')));
}

std::string_view Deb822Paragraph::Field(std::string_view name) const {
  for (const auto& [field, value] : fields) {
    if (EqualsIgnoringAsciiCase(field, name)) {
      return value;
    }
  }
  return {};
}

bool Deb822Paragraph::Has(std::string_view name) const {
  for (const auto& field : fields) {
    if (EqualsIgnoringAsciiCase(field.first, name)) {
      return true;
    }
  }
  return false;
}

std::vector<Deb822Paragraph> ParseDeb822(std::string_view bytes) {
  std::vector<Deb822Paragraph> paragraphs;
  bool in_paragraph = false;
  ForEachLineOfEither(bytes, [&](std::string_view line) {
    // Blanks include '\r' and '\n', so a line of only spaces also ends the paragraph.
    if (TrimBlanks(line).empty()) {
      in_paragraph = false;
      return;
    }
    // A comment line neither ends the paragraph nor counts as a field.
    if (line.front() == '#') {
      return;
    }
    if (line.front() == ' ' || line.front() == '\t') {
      // An indented line that comes after a blank line, or before any field of the paragraph, is
      // dropped.
      if (in_paragraph && !paragraphs.back().fields.empty()) {
        AppendContinuation(paragraphs.back().fields.back().second, line);
      }
      return;
    }
    const std::size_t colon = line.find(':');
    // A line with no colon is skipped without closing the paragraph.
    if (colon == std::string_view::npos) {
      return;
    }
    const std::string_view name = TrimBlanks(line.substr(0, colon));
    if (!IsFieldName(name)) {
      return;
    }
    if (!in_paragraph) {
      paragraphs.emplace_back();
      in_paragraph = true;
    }
    // A repeated name adds a second entry, and Field returns the first one.
    paragraphs.back().fields.emplace_back(std::string(name),
                                          std::string(TrimBlanks(line.substr(colon + 1))));
  });
  return paragraphs;
}

}  // namespace halvane
