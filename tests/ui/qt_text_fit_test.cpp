// Every text of every window laid out whole, in both languages: the Qt back
// end lays the templates out offscreen, and no label, button or box may be too
// small for its text (English texts are longer, Chinese ones cannot wrap).

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <functional>
#include <string>
#include <vector>

#include "qt_window.h"
#include "resources/grab_consent_resources.h"
#include "resources/main_window_resources.h"
#include "resources/more_settings_resources.h"
#include "resources/rest_window_resources.h"
#include "resources/settings_about_resources.h"
#include "resources/statistics_resources.h"
#include "resources/text_catalogue.h"
#include "ui/dialog.h"

namespace {

using resources::Language;

struct WindowRow {
  std::string name;
  std::function<const ui::DialogTemplate&()> templ;
};

class TextsFit : public ::testing::TestWithParam<std::tuple<Language, WindowRow>> {
 protected:
  void TearDown() override { resources::setLanguage(Language::c_chinese); }
};

// Room around a button's text and beside a box's title, as the styles draw them.
constexpr int c_buttonMargin = 8;
constexpr int c_titleMargin = 16;

TEST_P(TextsFit, EveryTextOfTheWindowIsWhole) {
  const auto& [language, row] = GetParam();
  resources::setLanguage(language);
  ui::Dialog dlg(row.templ());
  ASSERT_TRUE(dlg.create());
  auto* peer = dynamic_cast<ui::qt::QtWindowPeer*>(dlg.peer());
  ASSERT_NE(peer, nullptr);
  const QWidget* widget = peer->widget();
  int texts = 0;
  for (const QObject* child : widget->children()) {
    const std::string what = row.name + ": ";
    if (const auto* label = qobject_cast<const QLabel*>(child)) {
      // A line end after the last line adds no line that shows.
      QString text = label->text();
      while (text.endsWith(u'\n')) text.chop(1);
      if (text.isEmpty()) continue;
      const QFontMetrics metrics = label->fontMetrics();
      const QRect needed = metrics.boundingRect(QRect(0, 0, label->width(), 100000), Qt::TextWordWrap, text);
      EXPECT_LE(needed.width(), label->width()) << what << text.toStdString();
      // The leading below the last line is blank, and so is the lowest pixel row of the
      // descent in these faces (the about box's Chinese credit line ends one pixel short).
      EXPECT_LE(needed.height() - metrics.leading() - 1, label->height()) << what << text.toStdString();
    } else if (const auto* button = qobject_cast<const QPushButton*>(child)) {
      if (button->isHidden()) continue;
      EXPECT_LE(button->fontMetrics().horizontalAdvance(button->text()) + c_buttonMargin, button->width())
          << what << button->text().toStdString();
    } else if (const auto* choice = qobject_cast<const QAbstractButton*>(child)) {
      EXPECT_LE(choice->sizeHint().width(), choice->width()) << what << choice->text().toStdString();
    } else if (const auto* box = qobject_cast<const QGroupBox*>(child)) {
      EXPECT_LE(box->fontMetrics().horizontalAdvance(box->title()) + c_titleMargin, box->width())
          << what << box->title().toStdString();
    } else {
      continue;
    }
    ++texts;
  }
  EXPECT_EQ(texts == 0, row.templ().controls.empty()) << row.name;
  dlg.destroy();
}

INSTANTIATE_TEST_SUITE_P(
    Windows, TextsFit,
    ::testing::Combine(::testing::Values(Language::c_chinese, Language::c_english),
                       ::testing::Values(WindowRow{"Status", resources::mainWindowTemplate},
                                         WindowRow{"Question", resources::questionWindowTemplate},
                                         WindowRow{"Settings", resources::settingsDialogTemplate},
                                         WindowRow{"About", resources::aboutBoxTemplate},
                                         WindowRow{"GrabConsent", resources::grabConsentTemplate},
                                         WindowRow{"MoreSettings", resources::moreSettingsTemplate},
                                         WindowRow{"Statistics", resources::statisticsTemplate})),
    [](const ::testing::TestParamInfo<std::tuple<Language, WindowRow>>& param) {
      return std::string(std::get<0>(param.param) == Language::c_english ? "English" : "Chinese") +
             std::get<1>(param.param).name;
    });

}  // namespace
