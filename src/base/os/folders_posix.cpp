// Folders on POSIX systems, after the XDG base-directory rules.

#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "folders_os.h"
#include "os_kpl.h"

namespace kpl::os {

namespace {

// A base that is not absolute is ignored, as the XDG rules ask.
bool isAbsolute(const std::string& path) { return !path.empty() && path[0] == '/'; }

// The home folder the user database gives for the real user; empty when it
// has no entry (a container's made-up user id, for one).
std::string userDatabaseHome() {
  const long suggested = ::sysconf(_SC_GETPW_R_SIZE_MAX);
  std::vector<char> buffer(suggested > 0 ? static_cast<std::size_t>(suggested) : 1024);
  for (;;) {
    passwd entry{};
    passwd* found = nullptr;
    const int error = ::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found);
    if (error == ERANGE && buffer.size() < 1024 * 1024) {
      buffer.resize(buffer.size() * 2);
      continue;
    }
    if (error != 0 || found == nullptr || found->pw_dir == nullptr) return std::string();
    return found->pw_dir;
  }
}

std::string homeFolder() {
  const std::string home = environment("HOME");
  return isAbsolute(home) ? home : userDatabaseHome();
}

}  // namespace

char16_t pathSeparator() { return u'/'; }

void makeFolders(const std::string& path) {
  for (std::size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1)) {
    const std::string parent = path.substr(0, slash);
    if (!isDirectory(parent)) makeDirectory(parent, true);
  }
  if (!isDirectory(path)) makeDirectory(path, true);
}

std::string configHome() {
  const std::string xdg = environment("XDG_CONFIG_HOME");
  if (isAbsolute(xdg)) return xdg;
  const std::string home = homeFolder();
  return isAbsolute(home) ? home + "/.config" : std::string();
}

}  // namespace kpl::os
