// The message catalogue against every text the program shows: each entry
// complete in both languages, every Chinese text of the templates, menus and
// text constants in it, and nothing Chinese left in the English interface.
// Also the duration text in both languages and --lang.

#include <gtest/gtest.h>

#include <functional>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "app_test_support.h"
#include "duration_text.h"
#include "kpltoolapp.h"
#include "kpltooldlg.h"
#include "language_option.h"
#include "resources/grab_consent_resources.h"
#include "resources/main_window_resources.h"
#include "resources/more_settings_resources.h"
#include "resources/rest_window_resources.h"
#include "resources/settings_about_resources.h"
#include "resources/statistics_resources.h"
#include "resources/text_catalogue.h"
#include "restcycle.h"
#include "statisticsdlg.h"

namespace {

using apptest::utf8;
using resources::Language;

// Han characters and the CJK and full-width punctuation that Chinese texts use.
bool hasChinese(const kpl::wchar* text) {
  // Looks at single UTF-16 units up to the closing zero, so the pointer must not be null and an
  // empty text gives false. The full-width colon U+FF1A counts as Chinese, while the curly quote
  // U+201C lies outside the three ranges and does not.
  for (; *text != 0; ++text) {
    const char16_t c = *text;
    if ((c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF))
      return true;
  }
  return false;
}

// Every text of the program in the current language: template titles and
// controls, menu items, string resources and the text constants.
std::vector<const kpl::wchar*> programTexts() {
  std::vector<const kpl::wchar*> texts;
  // The functions are kept, not their results, so each template is fetched in the language set
  // when programTexts() is called.
  const std::vector<std::function<const ui::DialogTemplate&()>> templates{
      resources::mainWindowTemplate,  resources::lockScreenTemplate,     resources::questionWindowTemplate,
      resources::reminderTemplate,    resources::settingsDialogTemplate, resources::aboutBoxTemplate,
      resources::grabConsentTemplate, resources::moreSettingsTemplate,   resources::statisticsTemplate,
  };
  for (const auto& templ : templates) {
    texts.push_back(templ().title);
    for (const ui::ControlTemplate& control : templ().controls) texts.push_back(control.text);
  }
  texts.push_back(resources::trayMenu().title);
  for (const ui::MenuItemTemplate& item : resources::trayMenu().items) texts.push_back(item.text);
  // Static because the returned vector holds only pointers: a local string would be gone on
  // return. The next call assigns it again, so a list from an earlier call must not be used after
  // that.
  static kpl::String aboutItem;
  aboutItem = resources::loadString(resources::c_idAboutItemText);
  texts.push_back(aboutItem.data());
  // Shown through resources::tr where they are used.
  for (const kpl::wchar* constant :
       {CkplToolDlg::c_trayHint, CkplToolDlg::c_tooltipWorked, CkplToolDlg::c_tooltipRemaining,
        CkplToolDlg::c_saveFailedText, RestCycle::c_longDayText, RestCycle::c_noticeText,
        RestCycle::c_balloonTitle, CkplToolApp::c_noHomeFolderReason, CStatisticsDlg::c_legendWorked,
        CStatisticsDlg::c_legendTaken, CStatisticsDlg::c_legendEndedEarly, CStatisticsDlg::c_hoursLabel,
        CStatisticsDlg::c_workedToday, CStatisticsDlg::c_restsToday, CStatisticsDlg::c_delaysToday,
        CStatisticsDlg::c_damaged}) {
    // These constants are the Chinese keys themselves, so they go through translate() to give the
    // text of the current language.
    texts.push_back(resources::translate(constant));
  }
  return texts;
}

class TextCatalogue : public ::testing::Test {
 protected:
  // The language is state of the whole process. Resetting it here also covers a test that stops at
  // a fatal failure while English is set.
  void TearDown() override { resources::setLanguage(Language::c_chinese); }
};

// The placeholders (%1, %2) and menu accelerators (&) a text's user relies on.
std::multiset<std::string> markers(const kpl::wchar* text) {
  // A multiset ignores order but keeps repeats: a translation may put %2 before %1, but one that
  // uses %1 twice where the Chinese has it once does not match.
  static const std::regex marker("%[0-9]|&");
  // The regex iterators point into this string, so it needs a name and must outlive the loop.
  const std::string utf8Text = utf8(kpl::String(text));
  std::multiset<std::string> found;
  for (auto it = std::sregex_iterator(utf8Text.begin(), utf8Text.end(), marker); it != std::sregex_iterator();
       ++it)
    found.insert(it->str());
  return found;
}

TEST_F(TextCatalogue, EveryEntryHasBothLanguagesOnce) {
  std::set<std::u16string> seen;
  for (const resources::CatalogueEntry& entry : resources::catalogue()) {
    const std::string chinese = utf8(kpl::String(entry.chinese));
    EXPECT_TRUE(hasChinese(entry.chinese)) << chinese;
    // The set compares contents, not pointers, and insert() reports false in second when an equal
    // text is already there.
    EXPECT_TRUE(seen.insert(entry.chinese).second) << "twice: " << chinese;
    // Fatal, because the next line reads the first character through this pointer.
    ASSERT_NE(entry.english, nullptr) << chinese;
    EXPECT_NE(entry.english[0], u'\0') << chinese;
    EXPECT_FALSE(hasChinese(entry.english)) << utf8(kpl::String(entry.english));
    EXPECT_EQ(markers(entry.english), markers(entry.chinese)) << chinese;
  }
}

TEST_F(TextCatalogue, HoldsEveryChineseTextOfTheProgram) {
  std::set<std::u16string> keys;
  for (const resources::CatalogueEntry& entry : resources::catalogue()) keys.insert(entry.chinese);
  // Set before programTexts() is called, since the catalogue is keyed by the Chinese texts and an
  // English list would have none to look up.
  resources::setLanguage(Language::c_chinese);
  int chineseTexts = 0;
  for (const kpl::wchar* text : programTexts()) {
    if (!hasChinese(text)) continue;
    ++chineseTexts;
    EXPECT_EQ(keys.count(text), 1u) << "not in the catalogue: " << utf8(kpl::String(text));
  }
  // Keeps the test from passing on nothing: with an empty list the loop above would check no text
  // at all.
  EXPECT_GT(chineseTexts, 30);
}

TEST_F(TextCatalogue, LeavesNothingChineseInTheEnglishInterface) {
  resources::setLanguage(Language::c_english);
  for (const kpl::wchar* text : programTexts()) EXPECT_FALSE(hasChinese(text)) << utf8(kpl::String(text));
  EXPECT_EQ(utf8(kpl::String(resources::trayMenu().items.at(0).text)), "Settings");
  EXPECT_EQ(resources::settingsDialogTemplate().id, resources::c_idSettingsDialog);
  // The same address twice shows that the translated template is not rebuilt per call, which
  // programTexts() needs because it keeps pointers to the texts inside.
  EXPECT_EQ(&resources::aboutBoxTemplate(), &resources::aboutBoxTemplate()) << "one copy, made once";
}

TEST_F(TextCatalogue, ChineseIsTheTablesThemselves) {
  resources::setLanguage(Language::c_english);
  // Kept as a pointer across the change of language, so that the addresses of the two templates
  // can be compared.
  const ui::DialogTemplate* english = &resources::mainWindowTemplate();
  resources::setLanguage(Language::c_chinese);
  const ui::DialogTemplate& chinese = resources::mainWindowTemplate();
  EXPECT_NE(&chinese, english);
  EXPECT_EQ(utf8(kpl::String(chinese.title)), "QRT定时休息工具");
  EXPECT_EQ(utf8(resources::tr(u"退出")), "退出");
  // A text with no entry comes back unchanged rather than empty.
  EXPECT_EQ(utf8(resources::tr(u"不在目录里的文字")), "不在目录里的文字");
  resources::setLanguage(Language::c_english);
  EXPECT_EQ(utf8(resources::tr(u"退出")), "Exit");
}

struct DurationRow {
  uintc seconds;
  const char* english;
};

TEST_F(TextCatalogue, DurationTextReadsNaturallyInEnglishAndAsBeforeInChinese) {
  // Parts that are zero are left out, as the minutes are in 3601, but 0 itself still gives "0
  // seconds". The last row is the largest 32-bit value: 49710 days take 4294944000 seconds, and
  // the 23295 left are 6 hours, 28 minutes and 15 seconds.
  const DurationRow rows[] = {
      {0, "0 seconds"},
      {1, "1 second"},
      {45, "45 seconds"},
      {60, "1 minute"},
      {73, "1 minute 13 seconds"},
      {120, "2 minutes"},
      {3600, "1 hour"},
      {3601, "1 hour 1 second"},
      {7500, "2 hours 5 minutes"},
      {86400, "1 day"},
      {90061, "1 day 1 hour 1 minute 1 second"},
      {172800 + 7200 + 120 + 2, "2 days 2 hours 2 minutes 2 seconds"},
      {4294967295u, "49710 days 6 hours 28 minutes 15 seconds"},
  };
  for (const DurationRow& row : rows) {
    const kpl::TimeCount duration(row.seconds);
    resources::setLanguage(Language::c_english);
    EXPECT_EQ(utf8(durationText(duration)), row.english) << row.seconds;
    resources::setLanguage(Language::c_chinese);
    EXPECT_EQ(durationText(duration), duration.toStr()) << row.seconds;
  }
  // The loop ends with Chinese set, so this is the toStr() form, which keeps the plural even for
  // one.
  EXPECT_EQ(utf8(durationText(kpl::TimeCount(61))), "1 minutes,1 seconds");
}

TEST(LanguageOption, TakesEnglishOrChineseForOneRun) {
  const struct {
    const char* value;  // of --lang
    const char* language;
  } rows[] = {{"", ""}, {"en", "en"}, {"zh", "zh"}, {"fr", ""}, {"EN", ""}, {"en ", ""}};
  // The value must match exactly: other case, a trailing space or an unknown language gives an
  // empty result, the same as no value.
  for (const auto& row : rows) EXPECT_EQ(utf8(languageOption(row.value)), row.language) << row.value;
}

}  // namespace
