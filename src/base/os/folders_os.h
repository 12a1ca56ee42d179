#pragma once
// Where things are on this platform: the separator of path components and
// the user's configuration folder. Paths are the bytes the file system takes
// (UTF-8 here).

#include <string>

namespace kpl::os {

// The character between the components of a path.
char16_t pathSeparator();

// Creates every missing folder of an absolute path, for the owner alone, as
// the configuration folder may not exist yet on a fresh account and the XDG
// rules ask for 0700. Nothing is reported: the first file written there fails.
void makeFolders(const std::string& path);

// The base folder of the user's configuration. On POSIX $XDG_CONFIG_HOME when
// it is an absolute path, else .config in the home folder ($HOME when it is an
// absolute path, else the one the user database names). On Windows %APPDATA%
// when it is an absolute path, else the roaming application-data folder.
// Empty when none of them gives an absolute path: no folder is then the user's.
std::string configHome();

}  // namespace kpl::os
