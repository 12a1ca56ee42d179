/*
 * Answers the module questions through /proc and the dynamic loader.
 */
#include <dlfcn.h>

#include "module_probe.h"

namespace kpltest {

std::string moduleFile(const std::string& name) { return name + ".so"; }

std::filesystem::path programDir() { return std::filesystem::read_symlink("/proc/self/exe").parent_path(); }

bool isLoadedFile(const std::filesystem::path& path) {
  // RTLD_NOLOAD finds only a file already loaded, yet still takes a reference, which dlclose must
  // give back.
  void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
  if (module == nullptr) {
    return false;
  }
  dlclose(module);
  return true;
}

}  // namespace kpltest
