#pragma once
// The few services of the operating system that the base library needs, in
// plain standard types. Paths are the bytes the file system takes (UTF-8 here).
// One implementation file per platform; nothing else includes system headers.

#include <cstdint>
#include <ctime>
#include <string>

namespace kpl::os {

// The full path of the running program file; empty when the system does not tell.
std::string executablePath();

// True when path names an existing directory.
bool isDirectory(const std::string& path);

// Creates one directory level, for the owner alone when ownerOnly is set (else as the
// umask allows); false when it exists already or its parent is missing.
bool makeDirectory(const std::string& path, bool ownerOnly);

// Renames a file to a name that is not taken; false (errno set) when `to` exists or the rename fails.
bool renameNew(const std::string& from, const std::string& to);

// The value of an environment variable; empty when it is unset.
std::string environment(const char* name);

// Seconds since 1970-01-01 00:00:00 UTC.
std::int64_t currentTime();

// Milliseconds since the system started, time asleep included; 0 when the
// system does not tell.
std::uint64_t uptimeMilliseconds();

// The local broken-down time of an instant; false when it cannot be represented.
bool localTime(std::int64_t instant, std::tm& fields);

// The instant of local broken-down fields (normalising them, as mktime does); -1 on failure.
std::int64_t makeLocalTime(std::tm& fields);

// fields formatted by a strftime pattern of UTF-16 units, as UTF-16; empty when the
// output is empty or would need more than limit units.
std::u16string formatTime(const std::tm& fields, const char16_t* pattern, std::size_t limit);

}  // namespace kpl::os
