// Folders on Windows: the user's configuration lives in the roaming
// application-data folder, which follows the user from machine to machine.

#include <shlobj.h>
#include <windows.h>

#include "folders_os.h"
#include "os_kpl.h"
#include "wide_win32.h"

namespace kpl::os {

namespace {

bool isSeparator(char c) { return c == '\\' || c == '/'; }

// Where the first folder that may need creating starts: after "C:\" or after
// the share of "\\server\share\", else 0 (a relative path).
std::size_t firstCreatable(const std::string& path) {
  if (path.size() >= 3 && path[1] == ':' && isSeparator(path[2])) return 3;
  if (path.size() >= 2 && isSeparator(path[0]) && isSeparator(path[1])) {
    std::size_t separator = path.find_first_of("\\/", 2);  // after the server
    if (separator != std::string::npos) separator = path.find_first_of("\\/", separator + 1);  // the share
    return separator == std::string::npos ? path.size() : separator + 1;
  }
  return 0;
}

}  // namespace

char16_t pathSeparator() { return u'\\'; }

void makeFolders(const std::string& path) {
  for (std::size_t separator = path.find_first_of("\\/", firstCreatable(path));
       separator != std::string::npos; separator = path.find_first_of("\\/", separator + 1)) {
    const std::string parent = path.substr(0, separator);
    if (!isDirectory(parent)) makeDirectory(parent, true);
  }
  if (!isDirectory(path)) makeDirectory(path, true);
}

// APPDATA first, as the system sets it to the roaming folder and as a test or
// a portable setup may point it elsewhere; the known folder when it names no
// absolute path.
std::string configHome() {
  const std::string variable = environment("APPDATA");
  if (firstCreatable(variable) != 0) return variable;
  PWSTR folder = nullptr;
  std::string path;
  if (SUCCEEDED(::SHGetKnownFolderPath(FOLDERID_RoamingAppData, KF_FLAG_DEFAULT, nullptr, &folder)))
    path = toUtf8(folder, std::wcslen(folder));
  ::CoTaskMemFree(folder);
  return path;
}

}  // namespace kpl::os
