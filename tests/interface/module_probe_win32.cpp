/*
 * Answers the module questions from what Windows knows of the process's modules.
 */
#include <windows.h>

#include <vector>

#include "module_probe.h"

namespace kpltest {

std::string moduleFile(const std::string& name) { return name + ".dll"; }

std::filesystem::path programDir() {
  std::vector<wchar_t> buffer(32768);
  // On success n leaves out the terminating null, so the string built from it holds just the path.
  const DWORD n = ::GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
  return std::filesystem::path(std::wstring(buffer.data(), n)).parent_path();
}

// GetModuleHandleW takes no reference, unlike LoadLibrary.
bool isLoadedFile(const std::filesystem::path& path) { return ::GetModuleHandleW(path.c_str()) != nullptr; }

}  // namespace kpltest
