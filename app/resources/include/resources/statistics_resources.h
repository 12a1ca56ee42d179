#pragma once
// The statistics window's dialog template as data: the chart and today's
// figures are drawn in its paint handler above the button.

#include "ui/dialog_template.h"

namespace resources {

constexpr int c_idStatisticsWindow = 142;
// The template's height and the band at its bottom that holds the button, in dialog units.
constexpr int c_statisticsHeight = 200;
constexpr int c_statisticsButtonBand = 24;

const ui::DialogTemplate& statisticsTemplate();

}  // namespace resources
