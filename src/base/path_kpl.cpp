#include "kpl/path_kpl.h"

#include <string>

#include "filesystem_path.h"
#include "os/folders_os.h"
#include "os/os_kpl.h"

namespace kpl {

namespace {

String fromFileSystem(const std::string& path) {
  return StringC::utf8ToWStr(path.c_str(), static_cast<uintc>(path.size()));
}

}  // namespace

wchar pathSeparator() { return os::pathSeparator(); }

String getModulePath() { return fromFileSystem(os::executablePath()); }

String getModuleDir() {
  String dir = getModulePath();
  // Cuts after the last separator and keeps it: "/usr/bin/app" becomes "/usr/bin/".
  cutAtChar(dir, os::pathSeparator(), false, false);
  return dir;
}

bool isDirExist(const String& path) { return !path.isEmpty() && os::isDirectory(fileSystemPath(path)); }

bool createDir(const String& path) {
  if (path.isEmpty()) return false;
  const std::string native = fileSystemPath(path);
  // A directory that exists already counts as success; otherwise one level is created, so the
  // parent must be there.
  return os::isDirectory(native) || os::makeDirectory(native, false);
}

String getAppDataDir() {
  const std::string base = os::configHome();
  if (base.empty()) return String();
  os::makeFolders(base);
  String dir = fromFileSystem(base);
  if (dir.isEmpty()) return dir;  // not UTF-8: no path the library can name
  // The result ends in a separator, so a file name can be appended directly.
  if (dir[dir.length() - 1] != os::pathSeparator()) dir += os::pathSeparator();
  return dir;
}

bool renameFile(const String& from, const String& to) {
  if (from.isEmpty() || to.isEmpty()) return false;
  return os::renameNew(fileSystemPath(from), fileSystemPath(to));
}

}  // namespace kpl
