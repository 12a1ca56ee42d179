/*
 * Matches case-sensitively, so "EN" gives the same empty string as no value at all.
 */
#include "language_option.h"

#include "kpltoolapp.h"

kpl::String languageOption(const std::string& value) {
  if (value == "en") return kpl::String(CkplToolApp::c_languageEnglish);
  if (value == "zh") return kpl::String(CkplToolApp::c_languageChinese);
  return kpl::String();
}
