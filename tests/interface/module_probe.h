#pragma once
// What the module tests ask the system directly, past the runtime: the test
// program's folder and whether a module file is loaded.

#include <filesystem>
#include <string>

namespace kpltest {

// The file name of a module: name and the platform's ending (".so", ".dll").
std::string moduleFile(const std::string& name);

// The folder of the running test program.
std::filesystem::path programDir();

// Whether the module file at path is loaded in the process now; asking loads nothing.
bool isLoadedFile(const std::filesystem::path& path);

}  // namespace kpltest
