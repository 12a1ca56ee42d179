/*
 * Turns the process's wide command line into one UTF-8 string per argument.
 */
#include "utf8_arguments.h"

#include <windows.h>
// Needs the types of windows.h.
#include <shellapi.h>

#include "kpl/string_kpl.h"

namespace platform::windows {

std::vector<std::string> utf8Arguments() {
  int count = 0;
  LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
  std::vector<std::string> arguments;
  // A failed split leaves the list empty: the null result skips the loop, and LocalFree accepts
  // null.
  for (int i = 0; wide != nullptr && i < count; ++i) {
    const kpl::String utf8 =
        kpl::StringC::wstrToUtf8(kpl::String(reinterpret_cast<const kpl::wchar*>(wide[i])));
    arguments.emplace_back(utf8.narrowData(), utf8.length());
  }
  LocalFree(wide);
  return arguments;
}

}  // namespace platform::windows
