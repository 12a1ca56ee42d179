#pragma once
// The program's one message catalogue: every text it shows, in Chinese (the
// default for every locale) and in English (an opt-in). A text is looked up by
// its Chinese original, so templates, menus and constants keep the texts the
// program has always shown.

#include <vector>

#include "kpl/string_kpl.h"

namespace resources {

enum class Language {
  c_chinese,
  c_english,
};

// The language every text is shown in from now on; Chinese until set.
void setLanguage(Language language);
Language language();

// `chinese` in the current language: itself in Chinese, its catalogue entry in
// English (itself when the catalogue has none, which the catalogue's test rules out).
kpl::String tr(const kpl::wchar* chinese);
// The same as a pointer that lives as long as the program (the catalogue's
// text or `chinese` itself), for the texts of templates.
const kpl::wchar* translate(const kpl::wchar* chinese);

struct CatalogueEntry {
  const kpl::wchar* chinese;
  const kpl::wchar* english;
};

// Every entry, for the test that walks the catalogue.
const std::vector<CatalogueEntry>& catalogue();

}  // namespace resources
