#include "kpl/path_kpl.h"

#include <string>

#include "os/os_kpl.h"

namespace kpl {

namespace {

constexpr wchar c_separator = u'/';

std::string fileSystemPath(const String& path) {
  const String utf8 = StringC::wstrToUtf8(path);
  return std::string(utf8.narrowData(), utf8.length());
}

String fromFileSystem(const std::string& path) {
  return StringC::utf8ToWStr(path.c_str(), static_cast<uintc>(path.size()));
}

// Creates every missing folder of an absolute path, as the configuration
// folder may not exist yet on a fresh account; the XDG rules ask for 0700.
void createDirs(const std::string& path) {
  for (std::size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1)) {
    const std::string parent = path.substr(0, slash);
    if (!os::isDirectory(parent)) os::makeDirectory(parent, true);
  }
  if (!os::isDirectory(path)) os::makeDirectory(path, true);
}

// A configuration base that is not absolute is ignored, as the XDG rules ask.
std::string configHome() {
  const std::string xdg = os::environment("XDG_CONFIG_HOME");
  if (!xdg.empty() && xdg[0] == '/') return xdg;
  const std::string home = os::environment("HOME");
  if (!home.empty() && home[0] == '/') return home + "/.config";
  return std::string();
}

}  // namespace

String getModulePath() { return fromFileSystem(os::executablePath()); }

String getModuleDir() {
  String dir = getModulePath();
  cutAtChar(dir, c_separator, false, false);
  return dir;
}

bool isDirExist(const String& path) { return !path.isEmpty() && os::isDirectory(fileSystemPath(path)); }

bool createDir(const String& path) {
  if (path.isEmpty()) return false;
  const std::string native = fileSystemPath(path);
  return os::isDirectory(native) || os::makeDirectory(native, false);
}

String getAppDataDir() {
  const std::string base = configHome();
  if (!base.empty()) createDirs(base);
  String dir = fromFileSystem(base);
  if (dir.isEmpty() || dir[dir.length() - 1] != c_separator) dir += c_separator;
  return dir;
}

}  // namespace kpl
