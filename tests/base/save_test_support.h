#pragma once
// A profile to save in the tests of the safe save, and the process ids their
// leftover files name.

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/wait.h>
#include <unistd.h>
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

inline std::uint64_t ownProcessId() {
#ifdef _WIN32
  return ::GetCurrentProcessId();
#else
  return static_cast<std::uint64_t>(::getpid());
#endif
}

// The id of a process that has ended. On Windows the child's handle stays
// open, so the id cannot go to another process while the test runs.
inline std::uint64_t deadProcessId() {
#ifdef _WIN32
  wchar_t program[MAX_PATH];
  ::GetModuleFileNameW(nullptr, program, MAX_PATH);
  std::wstring commandLine = L"\"" + std::wstring(program) + L"\" --gtest_filter=-*";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION child{};
  if (!::CreateProcessW(program, &commandLine[0], nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr,
                        &startup, &child))
    return 0;
  ::WaitForSingleObject(child.hProcess, INFINITE);
  ::CloseHandle(child.hThread);
  return child.dwProcessId;  // the process handle is kept on purpose
#else
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  int status = 0;
  ::waitpid(child, &status, 0);
  return static_cast<std::uint64_t>(child);
#endif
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
