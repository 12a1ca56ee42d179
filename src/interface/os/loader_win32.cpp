#include <windows.h>

#include "kpl/log_kpl.h"
#include "os/loader.h"

namespace kpl {

const wchar c_moduleSuffix[] = u".dll";

namespace {

bool isSeparator(wchar c) { return c == u'\\' || c == u'/'; }

// "C:\..." or "\\server\share\...": a name without them would send
// LoadLibrary through its search order, the current folder among it.
bool isAbsolutePath(const String& path) {
  if (path.length() >= 3 && path[1] == u':' && isSeparator(path[2])) return true;
  return path.length() >= 3 && isSeparator(path[0]) && isSeparator(path[1]);
}

}  // namespace

ModuleHandle loadModule(const String& path) {
  if (!isAbsolutePath(path)) {
    return c_null;
  }
  // The module's own imports are looked for beside it first (altered search
  // path); no error box interrupts the program when one is missing.
  DWORD previousMode = 0;
  ::SetThreadErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX, &previousMode);
  HMODULE module =
      ::LoadLibraryExW(reinterpret_cast<const wchar_t*>(path.data()), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
  const DWORD error = ::GetLastError();
  ::SetThreadErrorMode(previousMode, nullptr);
  if (module == nullptr) {
    writeLog("[WAR][%s]: LoadLibraryExW failed with error %lu", "kpl::loadModule", error);
  }
  return module;
}

void* findModuleFunction(ModuleHandle module, const char* name) {
  return reinterpret_cast<void*>(::GetProcAddress(static_cast<HMODULE>(module), name));
}

void freeModule(ModuleHandle module) { ::FreeLibrary(static_cast<HMODULE>(module)); }

}  // namespace kpl
