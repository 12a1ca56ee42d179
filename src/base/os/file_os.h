#pragma once
// The file services of the operating system behind kpl::File and the profile
// file's safe save. Paths are the bytes the file system takes (UTF-8 here).

#include <cstddef>
#include <cstdio>
#include <string>

namespace kpl::os {

// Opens a regular file with a C library mode ("rb", "wb", "r+b"); null when it
// fails. Anything else (a FIFO, a device, a folder, also behind a symbolic
// link) is refused without waiting for it and without changing it: errno is
// then EINVAL (EISDIR for a folder). "wb" empties the file only once it is
// known to be a regular one.
std::FILE* openFile(const std::string& path, const char* mode);

// Makes path hold exactly the given bytes, or leave it as it was: the bytes
// go into a new file in the same folder, which replaces path only once all of
// them are on disk. false on any failure; the new file is then removed. A
// path that exists must be a regular file we may write; a symbolic link is
// kept and its target replaced. New files left beside it by saves that died
// midway (dead process, or older than ten minutes) are removed first. On
// failure errno says why.
bool replaceFile(const std::string& path, const void* data, std::size_t size);

// Removes the new files that replaceFile left in folder when its process died
// midway ("<name>.tmp<pid>-<n>", pid no longer running): only regular files
// of ours, never through a symbolic link. Files of running processes stay.
void removeLeftoversOfDeadSaves(const std::string& folder);

}  // namespace kpl::os
