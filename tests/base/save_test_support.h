#pragma once
// A profile to save in the tests of the safe save, and file times.

#ifdef _WIN32
#include <windows.h>
#endif

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>

#include "kpl/profilefile_kpl.h"

namespace kpl_test {

// A profile whose one value is size times letter.
inline void fill(kpl::ProfileFile& profile, char letter, std::size_t size) {
  profile.create(u"profile");
  profile.setValue(u"", u"value", kpl::String(static_cast<uintc>(size), static_cast<kpl::wchar>(letter)));
}

// Makes a file or folder look last written an hour ago. (The C++ library
// of MinGW cannot set the time of a folder.)
inline void makeOld(const std::filesystem::path& path) {
#ifdef _WIN32
  HANDLE entry = ::CreateFileW(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE,
                               nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (entry == INVALID_HANDLE_VALUE) return;
  FILETIME now{};
  ::GetSystemTimeAsFileTime(&now);
  ULARGE_INTEGER time{};
  time.LowPart = now.dwLowDateTime;
  time.HighPart = now.dwHighDateTime;
  time.QuadPart -= 3600ull * 10000000ull;
  const FILETIME old{time.LowPart, time.HighPart};
  ::SetFileTime(entry, nullptr, nullptr, &old);
  ::CloseHandle(entry);
#else
  std::filesystem::last_write_time(path,
                                   std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
#endif
}

}  // namespace kpl_test
