// The table of loaded component modules, instance creation and unloading.
// The table has no lock: creating and unloading belong to one thread.

#include <vector>

#include "boundary.h"
#include "kpl/path_kpl.h"
#include "kpl/string_kpl.h"
#include "kplinterface/iclass.h"
#include "kplinterface/kplinterface.h"
#include "os/loader.h"

namespace kpl {
namespace {

constexpr uintc c_nameLimit = 200;    // a name has fewer characters
constexpr uintc c_versionLimit = 40;  // a version has fewer characters

struct ModuleEntry {
  String name;
  String version;  // empty when the caller gave none
  std::int32_t flag;
  ModuleHandle module;
};

// Lives as long as the library; going away with it frees no module.
std::vector<ModuleEntry> g_modules;

void recordError(std::int32_t code) {
  const wchar* text = u"";
  switch (code) {
    case KPLI_ERROR_PARAMETER:
      text = u"parameter error";
      break;
    case KPLI_ERROR_FILE_NOT_FOUND:
      text = u"file not found";
      break;
    case KPLI_ERROR_NO_FUNCTION:
      text = u"no interface function in module";
      break;
    case KPLI_ERROR_NO_INSTANCE:
      text = u"can not create instance";
      break;
    case KPLI_ERROR_HAS_REFERENCE:
      text = u"module already has reference";
      break;
  }
  kplISetLastError(code, text);
}

// True when text has fewer than limit characters and no path separator: a module
// name is a file name in the program's folder, never a path that leads elsewhere.
bool isPlainPart(const wchar* text, uintc limit) {
  for (uintc i = 0; i < limit; ++i) {
    if (text[i] == 0) {
      return true;
    }
    if (text[i] == u'/' || text[i] == u'\\') {
      return false;
    }
  }
  return false;
}

bool isValidKey(const wchar* name, const wchar* version) {
  return isPlainPart(name, c_nameLimit) && (version == c_null || isPlainPart(version, c_versionLimit));
}

// The first piece of version split at ".", leading dots skipped; empty when there is none.
String majorVersion(const String& version) {
  uintc start = 0;
  while (start < version.length() && version[start] == u'.') {
    ++start;
  }
  const uintc dot = version.find(u'.', start);
  return version.mid(start, dot == String::npos ? String::npos : dot - start);
}

String moduleFileName(const wchar* name, const String* version, std::int32_t flag) {
  String file(name);
  if (version != c_null) {
    file += u'-';
    file += *version;
  }
  if (flag == 1) {
    file += u'd';
  }
  file += c_moduleSuffix;
  return file;
}

ModuleEntry* findEntry(const wchar* name, const wchar* version, std::int32_t flag) {
  const wchar* wantedVersion = version != c_null ? version : u"";  // none counts as empty
  for (ModuleEntry& entry : g_modules) {
    if (entry.flag == flag && entry.name == name && entry.version == wantedVersion) {
      return &entry;
    }
  }
  return c_null;
}

// The primary file, else the one of the major version, both from the program's own folder.
ModuleHandle loadModuleFile(const wchar* name, const wchar* version, std::int32_t flag) {
  const String dir = getModuleDir();
  if (version == c_null) {
    return loadModule(dir + moduleFileName(name, c_null, flag));
  }
  const String full(version);
  const String major = majorVersion(full);
  const String primary = moduleFileName(name, &full, flag);
  ModuleHandle module = loadModule(dir + primary);
  if (module == c_null && !major.isEmpty()) {
    const String fallback = moduleFileName(name, &major, flag);
    if (fallback != primary) {
      module = loadModule(dir + fallback);
    }
  }
  return module;
}

ModuleHandle findOrLoadModule(const wchar* name, const wchar* version, std::int32_t flag) {
  if (const ModuleEntry* entry = findEntry(name, version, flag)) {
    return entry->module;
  }
  ModuleHandle module = loadModuleFile(name, version, flag);
  if (module != c_null) {
    g_modules.push_back(ModuleEntry{String(name), String(version), flag, module});
  }
  return module;
}

// Frees the module if it agrees; otherwise records why not.
bool tryFreeModule(ModuleHandle module) {
  const auto canUnLoad = reinterpret_cast<CanUnLoadFunc>(findModuleFunction(module, "kplCanUnLoad"));
  if (canUnLoad == c_null) {
    recordError(KPLI_ERROR_NO_FUNCTION);
    return false;
  }
  // A module whose answer is an exception has not agreed to go.
  if (callAtBoundary(canUnLoad, [] { return 0; }) == 0) {
    recordError(KPLI_ERROR_HAS_REFERENCE);
    return false;
  }
  freeModule(module);
  return true;
}

}  // namespace
}  // namespace kpl

extern "C" {

std::int32_t KPLI_CALL kplICreateInstance(const char16_t* name, const char16_t* version, std::int32_t flag,
                                          const char16_t* interfaceName, void** out) {
  if (interfaceName == c_null || name == c_null || out == c_null || !kpl::isValidKey(name, version)) {
    kpl::recordError(KPLI_ERROR_PARAMETER);
    return 0;
  }
  *out = c_null;
  return kpl::callAtBoundary(
      [=]() -> std::int32_t {
        kpl::ModuleHandle module = kpl::findOrLoadModule(name, version, flag);
        if (module == c_null) {
          kpl::recordError(KPLI_ERROR_FILE_NOT_FOUND);
          return 0;
        }
        const auto getClassObject =
            reinterpret_cast<kpl::GetClassObjectFunc>(kpl::findModuleFunction(module, "kplGetClassObject"));
        if (getClassObject == c_null) {
          kpl::recordError(KPLI_ERROR_NO_FUNCTION);
          return 0;
        }
        if (getClassObject(interfaceName, out) == 0) {
          kpl::recordError(KPLI_ERROR_NO_INSTANCE);
          return 0;
        }
        return 1;
      },
      // Out of memory here, or a module that throws: no object for the caller.
      [out]() -> std::int32_t {
        *out = c_null;
        kpl::recordError(KPLI_ERROR_NO_INSTANCE);
        return 0;
      });
}

std::int32_t KPLI_CALL kplITryUnLoad(const char16_t* name, const char16_t* version, std::int32_t flag) {
  if ((name != c_null && !kpl::isPlainPart(name, kpl::c_nameLimit)) ||
      (version != c_null && !kpl::isPlainPart(version, kpl::c_versionLimit))) {
    kpl::recordError(KPLI_ERROR_PARAMETER);
    return 0;
  }
  if (name == c_null) {
    for (auto it = kpl::g_modules.begin(); it != kpl::g_modules.end();) {
      it = kpl::tryFreeModule(it->module) ? kpl::g_modules.erase(it) : it + 1;
    }
    return 1;
  }
  kpl::ModuleEntry* entry = kpl::findEntry(name, version, flag);
  if (entry == c_null) {
    return 1;
  }
  if (!kpl::tryFreeModule(entry->module)) {
    return 0;
  }
  kpl::g_modules.erase(kpl::g_modules.begin() + (entry - kpl::g_modules.data()));
  return 1;
}
}
