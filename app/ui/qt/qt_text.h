/*
 * Converts texts both ways by explicit length, not by terminator. Narrow text is decoded with the
 * local 8-bit encoding; the way back passes on UTF-16 units.
 */
#pragma once
// Texts between kpl::String and QString.

#include <QString>

#include "kpl/string_kpl.h"

namespace ui::qt {

inline QString toQString(const kpl::String& text) {
  if (text.isWide()) return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.length()));
  return QString::fromLocal8Bit(text.narrowData(), static_cast<qsizetype>(text.length()));
}

inline kpl::String fromQString(const QString& text) {
  return kpl::String(reinterpret_cast<const kpl::wchar*>(text.utf16()), static_cast<uintc>(text.size()));
}

}  // namespace ui::qt
