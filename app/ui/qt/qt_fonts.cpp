/*
 * Builds a QFont from a face name and a size: the name selects a list of fallback families, the
 * system font or the face itself, and the size is then applied on top.
 */
#include "qt_fonts.h"

#include <QFontDatabase>
#include <QStringList>

#include "qt_text.h"

namespace ui::qt {

QFont fontFor(const kpl::String& face, int pointTenths) {
  const QString name = toQString(face);
  QFont font;
  if (name == QStringLiteral("宋体") || name == QStringLiteral("SimSun")) {
    font.setFamilies(
        {QStringLiteral("SimSun"), QStringLiteral("AR PL UMing CN"), QStringLiteral("Noto Serif CJK SC")});
  } else if (name == QStringLiteral("Courier New")) {
    font.setFamilies({QStringLiteral("Courier New"), QStringLiteral("Liberation Mono")});
    font.setStyleHint(QFont::Monospace);
  } else if (name.startsWith(QStringLiteral("MS Shell Dlg"))) {
    font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
  } else {
    font.setFamily(name);
  }
  // Tenths allow half points: 105 gives 10.5 pt. Zero or less keeps the size the chosen font
  // already has.
  if (pointTenths > 0) font.setPointSizeF(pointTenths / 10.0);
  return font;
}

}  // namespace ui::qt
