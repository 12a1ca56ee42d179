#include <dlfcn.h>

#include "kpl/log_kpl.h"
#include "os/loader.h"

namespace kpl {

const wchar c_moduleSuffix[] = u".so";

ModuleHandle loadModule(const String& path) {
  // A path without a leading "/" would let dlopen search the library path or resolve
  // against the current directory, and load a same-named stranger in place of ours.
  if (path.isEmpty() || path[0] != u'/') {
    return c_null;
  }
  const String utf8 = StringC::wstrToUtf8(path);
  // RTLD_NOW: a module with an unresolved symbol fails here, not at its first call.
  ModuleHandle module = dlopen(utf8.narrowData(), RTLD_NOW | RTLD_LOCAL);
  if (module == c_null) {
    writeLog("[WAR][%s]: %s", "kpl::loadModule", dlerror());
  }
  return module;
}

void* findModuleFunction(ModuleHandle module, const char* name) { return dlsym(module, name); }

void freeModule(ModuleHandle module) { dlclose(module); }

}  // namespace kpl
