#include "platform/linux/copyright_holder.h"

#include <algorithm>
#include <vector>

#include "platform/linux/deb822.h"
#include "text/ascii_case.h"

namespace halvane {

namespace {

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// Separators and punctuation that may stand between the years and the name.
bool IsLeadingNoise(char c) {
  return c == ' ' || c == '\t' || c == ',' || c == ';' || c == ':' || c == '-' || c == '.' ||
         c == '&' || c == '+' || c == '/';
}

// Takes one leading decoration ("Copyright", "(C)", "©", a year, a year range, a separator)
// off the text; false when there is none.
bool DropOneDecoration(std::string_view& text) {
  static constexpr std::string_view kWords[] = {"copyright", "(c)", "\xC2\xA9", "by "};
  if (text.empty()) {
    return false;
  }
  if (IsLeadingNoise(text.front())) {
    text.remove_prefix(1);
    return true;
  }
  for (const std::string_view word : kWords) {
    if (StartsWithIgnoringAsciiCase(text, word)) {
      text.remove_prefix(word.size());
      return true;
    }
  }
  if (IsDigit(text.front())) {
    std::size_t digits = 0;
    while (digits < text.size() && IsDigit(text[digits])) {
      ++digits;
    }
    // A number that runs into letters ("3Com") is part of the name.
    if (digits < text.size() && !IsLeadingNoise(text[digits])) {
      return false;
    }
    text.remove_prefix(digits);
    return true;
  }
  return false;
}

// "Jo Doe <jo@x.org>" gives "Jo Doe"; the address and whatever follows it are dropped.
std::string_view WithoutAddress(std::string_view text) {
  const std::size_t open = text.find('<');
  if (open != std::string_view::npos) {
    text = text.substr(0, open);
  }
  return text;
}

// "Jo Doe, 2011 Ann Roe" names two holders on one line; the first ends before the next year.
std::string_view FirstOfSeveral(std::string_view text) {
  for (std::size_t comma = text.find(','); comma != std::string_view::npos;
       comma = text.find(',', comma + 1)) {
    std::size_t next = comma + 1;
    while (next < text.size() && text[next] == ' ') {
      ++next;
    }
    if (next < text.size() && IsDigit(text[next])) {
      return text.substr(0, comma);
    }
  }
  return text;
}

// "Jo Doe. All rights reserved." says nothing more about the holder than "Jo Doe.".
std::string_view WithoutRightsReserved(std::string_view text) {
  static constexpr std::string_view kReserved = "all rights reserved";
  std::string_view body = TrimBlanks(text);
  if (body.ends_with('.')) {
    body.remove_suffix(1);
  }
  if (body.size() < kReserved.size()) {
    return text;
  }
  const std::string_view tail = body.substr(body.size() - kReserved.size());
  if (!StartsWithIgnoringAsciiCase(tail, kReserved)) {
    return text;
  }
  return body.substr(0, body.size() - kReserved.size());
}

std::string_view WithoutTrailingSeparators(std::string_view text) {
  text = TrimBlanks(text);
  while (!text.empty() && (text.back() == ',' || text.back() == ';' || text.back() == ':')) {
    text.remove_suffix(1);
    text = TrimBlanks(text);
  }
  return text;
}

bool IsMachineReadable(const std::vector<Deb822Paragraph>& paragraphs) {
  return !paragraphs.empty() && paragraphs.front().Has("Format");
}

// Whether a Files field covers every file: it names the pattern "*" alone.
bool CoversAllFiles(std::string_view files) {
  std::size_t start = 0;
  while (start < files.size()) {
    std::size_t end = files.find_first_of(" \t\n", start);
    if (end == std::string_view::npos) {
      end = files.size();
    }
    if (files.substr(start, end - start) == "*") {
      return true;
    }
    start = end + 1;
  }
  return false;
}

}  // namespace

std::string HolderName(std::string_view holder_line) {
  std::string_view text = TrimBlanks(holder_line);
  while (DropOneDecoration(text)) {
  }
  return std::string(
      WithoutTrailingSeparators(WithoutRightsReserved(FirstOfSeveral(WithoutAddress(text)))));
}

namespace {

constexpr std::string_view kUpstreamAuthorLabels[] = {
    "upstream authors:", "upstream author:", "upstream-author:", "upstream-authors:"};

// "Guido van Rossum <guido@cwi.nl> and others." gives "Guido van Rossum".
std::string PersonName(std::string_view text) {
  text = TrimBlanks(WithoutAddress(text));
  for (const std::string_view tail : {" and others.", " and others", " et al.", " et al"}) {
    if (text.size() > tail.size() &&
        StartsWithIgnoringAsciiCase(text.substr(text.size() - tail.size()), tail))
      text.remove_suffix(tail.size());
  }
  return std::string(WithoutTrailingSeparators(text));
}

// The name after an "Upstream Author:" label at the start of a line of a free-form file.
std::string FreeFormUpstreamAuthor(std::string_view file) {
  std::size_t at = 0;
  while (at < file.size()) {
    const std::size_t end = std::min(file.find('\n', at), file.size());
    const std::string_view line = TrimBlanks(file.substr(at, end - at));
    at = end + 1;
    for (const std::string_view label : kUpstreamAuthorLabels) {
      if (!StartsWithIgnoringAsciiCase(line, label))
        continue;
      std::string name = PersonName(line.substr(label.size()));
      if (name.empty() && at < file.size()) {
        const std::size_t next = std::min(file.find('\n', at), file.size());
        name = PersonName(file.substr(at, next - at));
      }
      return name;
    }
  }
  return {};
}

// "chet@po.cwru.edu" or "https://example.org/": an address, not a name.
bool IsBareAddress(std::string_view text) {
  return text.find('@') != std::string_view::npos || text.find("://") != std::string_view::npos;
}

// The holder of the first line that starts with "Copyright" and names a year.
std::string FreeFormFirstHolder(std::string_view file) {
  std::size_t at = 0;
  while (at < file.size()) {
    const std::size_t end = std::min(file.find('\n', at), file.size());
    const std::string_view line = TrimBlanks(file.substr(at, end - at));
    at = end + 1;
    if (!StartsWithIgnoringAsciiCase(line, "copyright") ||
        line.find_first_of("0123456789") == std::string_view::npos)
      continue;
    if (std::string name = HolderName(line); !name.empty())
      return name;
  }
  return {};
}

}  // namespace

std::string UpstreamName(std::string_view copyright_file) {
  const std::vector<Deb822Paragraph> paragraphs = ParseDeb822(copyright_file);
  if (IsMachineReadable(paragraphs)) {
    if (std::string holder = FirstCopyrightHolder(copyright_file); !holder.empty())
      return holder;
    std::string_view contact = paragraphs.front().Field("Upstream-Contact");
    contact = contact.substr(0, contact.find('\n'));
    std::string person = PersonName(contact);
    return IsBareAddress(person) ? std::string() : person;
  }
  if (std::string author = FreeFormUpstreamAuthor(copyright_file); !author.empty())
    return author;
  return FreeFormFirstHolder(copyright_file);
}

std::string FirstCopyrightHolder(std::string_view copyright_file) {
  const std::vector<Deb822Paragraph> paragraphs = ParseDeb822(copyright_file);
  if (!IsMachineReadable(paragraphs)) {
    return {};
  }
  for (const Deb822Paragraph& paragraph : paragraphs) {
    if (!CoversAllFiles(paragraph.Field("Files"))) {
      continue;
    }
    std::string_view holders = paragraph.Field("Copyright");
    while (!holders.empty()) {
      const std::size_t end = holders.find('\n');
      std::string name = HolderName(holders.substr(0, end));
      if (!name.empty()) {
        return name;
      }
      if (end == std::string_view::npos) {
        break;
      }
      holders.remove_prefix(end + 1);
    }
    return {};
  }
  return {};
}

}  // namespace halvane
