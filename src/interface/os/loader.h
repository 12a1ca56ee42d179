#pragma once
// The platform's module loader, kept behind these few calls.

#include "kpl/string_kpl.h"

namespace kpl {

using ModuleHandle = void*;

// The file name ending of a loadable module on this platform.
extern const wchar c_moduleSuffix[];

// Loads the module file at an absolute path and binds all its symbols now; null
// when the path is not absolute or the module cannot be loaded completely.
ModuleHandle loadModule(const String& path);

// The address of the exported function `name`, or null.
void* findModuleFunction(ModuleHandle module, const char* name);

// Gives one load of the module back.
void freeModule(ModuleHandle module);

}  // namespace kpl
