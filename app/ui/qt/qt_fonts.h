#pragma once
// Desktop font faces of the templates onto the faces this desktop has:
//   "宋体" and "SimSun" -> SimSun, AR PL UMing CN, Noto Serif CJK SC (Song/Ming
//       faces; a bare "SimSun" would fall back to a sans face);
//   "Courier New" -> Liberation Mono (metric-compatible);
//   "MS Shell Dlg" (and "MS Shell Dlg 2") -> the desktop's own sans face.
// Any other face is asked for by name.

#include <QFont>

#include "kpl/string_kpl.h"

namespace ui::qt {

QFont fontFor(const kpl::String& face, int pointTenths);

}  // namespace ui::qt
