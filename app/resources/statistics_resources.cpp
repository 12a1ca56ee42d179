/*
 * Describes the statistics window, whose only control is the OK button; the space above it is left
 * free for drawing.
 */
#include "resources/statistics_resources.h"

#include "resources/in_language.h"

namespace resources {

const ui::DialogTemplate& statisticsTemplate() {
  using ui::ControlKind;
  // The button's top is 200 - 24 + 5 = 181 and its bottom 195, which leaves 5 units above and
  // below it in the band.
  static const ui::DialogTemplate templ{
      c_idStatisticsWindow,
      u"统计",
      300,
      c_statisticsHeight,
      u"宋体",
      9,
      ui::c_styleCaption | ui::c_styleSysMenu | ui::c_styleModalFrame,
      {
          {ui::c_idOk,
           ControlKind::DefaultPushButton,
           u"确定",
           {125, c_statisticsHeight - c_statisticsButtonBand + 5, 50, 14}},
      },
  };
  // With the default layout nothing moves; English changes only the texts.
  return inLanguage(templ);
}

}  // namespace resources
