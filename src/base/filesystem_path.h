#pragma once
// The bytes the file system takes for a library path: its UTF-8 form, so
// every character reaches the file system as it is, whatever the locale.

#include <string>

#include "kpl/string_kpl.h"

namespace kpl {

inline std::string fileSystemPath(const String& path) {
  const String utf8 = StringC::wstrToUtf8(path);
  return std::string(utf8.narrowData(), utf8.length());
}

}  // namespace kpl
