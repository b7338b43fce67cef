/*
 * Translates Chinese source texts into the current UI language. A process-wide atomic holds the
 * language: Tr reads it on each call, while TrInto is given one. English lookups use a map built
 * once, on first use, from the catalogue's finished, non-empty entries, keyed by the Chinese text.
 * TrFormat translates first and substitutes after, so the markers are found where the translation
 * puts them.
 */
#include "text/ui_text.h"

#include <atomic>
#include <string>
#include <unordered_map>

namespace halvane {
namespace {

std::atomic<UiLanguage> gLanguage{UiLanguage::Chinese};

using EnglishTexts = std::unordered_map<std::string_view, const char*>;

// Catalogue texts are literals of the generated table, so they outlive every caller.
const EnglishTexts& English() {
  // A function-local static is built once, with thread-safe setup, on its first use, so a run that
  // stays Chinese never builds it. For a source text listed twice, emplace keeps the first entry.
  static const EnglishTexts texts = [] {
    EnglishTexts map;
    for (const CatalogueEntry& entry : EnglishCatalogue()) {
      if (entry.finished && !entry.translation.empty())
        map.emplace(entry.source, entry.translation.data());
    }
    return map;
  }();
  return texts;
}

std::string Substituted(std::string_view text, std::initializer_list<std::string_view> args) {
  std::string result;
  result.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const bool marker = text[i] == '%' && i + 1 < text.size() && text[i + 1] >= '1' &&
                        text[i + 1] <= '9' &&
                        static_cast<std::size_t>(text[i + 1] - '1') < args.size();
    if (!marker) {
      result += text[i];
      continue;
    }
    result += *(args.begin() + (text[i + 1] - '1'));
    // Skips the digit. The inserted argument is never scanned, so an argument holding "%1" stays
    // literal.
    ++i;
  }
  return result;
}

}  // namespace

void SetUiLanguage(UiLanguage language) {
  gLanguage = language;
}

UiLanguage CurrentUiLanguage() {
  return gLanguage;
}

const char* Tr(const char* chinese) {
  return TrInto(chinese, gLanguage);
}

const char* TrInto(const char* chinese, UiLanguage language) {
  if (language == UiLanguage::Chinese)
    return chinese;
  const EnglishTexts& english = English();
  // The const char* turns into a string_view, so the match is by text, not by pointer.
  const auto found = english.find(chinese);
  return found == english.end() ? chinese : found->second;
}

std::string TrFormat(const char* chinese, std::initializer_list<std::string_view> args) {
  return Substituted(Tr(chinese), args);
}

}  // namespace halvane
