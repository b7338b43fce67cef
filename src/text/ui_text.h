#pragma once
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "text/ui_language.h"

namespace halvane {

// Every text the program shows is written in Chinese in the code and looked up here in the
// language the program speaks. The English texts come from translations/halvane_en.ts, turned
// into a table by the build (cmake/TsCatalogue.cmake); the Qt window's own texts are read from
// the same file by Qt's translator.

// The language of Tr; Chinese until a program's start sets another.
void SetUiLanguage(UiLanguage language);
UiLanguage CurrentUiLanguage();

// `chinese` in the current language: itself, or its English from the catalogue (itself again
// where the catalogue has none).
const char* Tr(const char* chinese);
// `chinese` in `language`, whatever the program speaks (for reading texts another program wrote).
const char* TrInto(const char* chinese, UiLanguage language);

// Tr(`chinese`) with %1 … %9 replaced by `args` in one pass: a marker an argument brings in
// stays as it is, a marker without an argument stays too.
std::string TrFormat(const char* chinese, std::initializer_list<std::string_view> args);

// One text of the catalogue: a Chinese source text and its English translation; `finished` is
// false for a translation the file marks unfinished (which Tr does not use).
struct CatalogueEntry {
  std::string_view source;
  std::string_view translation;
  bool finished;
};

// The English catalogue the build made of translations/halvane_en.ts.
std::span<const CatalogueEntry> EnglishCatalogue();

}  // namespace halvane
