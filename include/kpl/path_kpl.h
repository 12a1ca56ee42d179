#pragma once
// Folders: the running program's own file and folder, the user's
// application-data folder, and directory tests. Paths are wide strings; the
// file system receives their UTF-8 form. Folder results end in the platform's
// separator ("/", on Windows "\\").

#include "kpl/string_kpl.h"

namespace kpl {

// The character between the components of a path: "/", on Windows "\\".
wchar pathSeparator();

// The full path of the running program file; empty when the system does not tell.
String getModulePath();

// The folder of the running program file, ending in the separator.
String getModuleDir();

// True when path is not empty and names an existing directory.
bool isDirExist(const String& path);

// True when path is not empty and names a directory already, or one was created
// now. Only the last component is created: a missing parent fails.
bool createDir(const String& path);

// The user's configuration folder ($XDG_CONFIG_HOME, else .config in the home
// folder: $HOME, else the user database's; on Windows %APPDATA%, else the
// roaming application-data folder), ending in the separator and created when
// missing. Empty when none of them is an absolute path: then no folder is the
// user's, and nothing should be written on their behalf.
String getAppDataDir();

// Gives the file at `from` the name `to`, which must not exist yet: an existing
// file there is never replaced. false (errno says why) when either path is
// empty, `to` exists or the rename fails.
bool renameFile(const String& from, const String& to);

}  // namespace kpl
