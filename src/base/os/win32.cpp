// The operating-system layer on Windows.

#include <windows.h>

#include <cerrno>
#include <ctime>
#include <cwchar>
#include <vector>

#include "os_kpl.h"
#include "wide_win32.h"

namespace kpl::os {

namespace {

static_assert(sizeof(wchar_t) == sizeof(char16_t), "wide C library text is UTF-16 here");

// FILETIME counts 100 ns steps from 1601-01-01 UTC.
constexpr std::int64_t c_fileTimeTicksPerSecond = 10000000;
constexpr std::int64_t c_fileTimeAtUnixEpoch = 116444736000000000;

}  // namespace

std::string executablePath() {
  // GetModuleFileNameW truncates silently except for the return value: grow the
  // buffer until the whole path fits (long paths reach 32767 units).
  std::vector<wchar_t> buffer(MAX_PATH);
  for (;;) {
    const DWORD size = static_cast<DWORD>(buffer.size());
    const DWORD n = ::GetModuleFileNameW(nullptr, buffer.data(), size);
    if (n == 0) return std::string();
    if (n < size) return toUtf8(buffer.data(), n);
    if (buffer.size() >= 64 * 1024) return std::string();
    buffer.resize(buffer.size() * 2);
  }
}

bool isDirectory(const std::string& path) {
  const DWORD attributes = ::GetFileAttributesW(toWide(path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// The user's folders under the application-data folder already allow no one
// else; a new one inherits that, so ownerOnly needs nothing further here.
// errno says why it failed, as mkdir's does: callers report it.
bool makeDirectory(const std::string& path, bool /*ownerOnly*/) {
  if (path.empty()) {
    errno = ENOENT;
    return false;
  }
  if (::CreateDirectoryW(toWide(path).c_str(), nullptr) != 0) return true;
  errno = errnoOf(::GetLastError());
  return false;
}

// Without MOVEFILE_REPLACE_EXISTING an existing target fails the move.
bool renameNew(const std::string& from, const std::string& to) {
  if (::MoveFileExW(toWide(from).c_str(), toWide(to).c_str(), 0) != 0) return true;
  errno = errnoOf(::GetLastError());
  return false;
}

std::string environment(const char* name) {
  const std::wstring wideName = toWide(name);
  std::vector<wchar_t> buffer(256);
  for (;;) {
    const DWORD size = static_cast<DWORD>(buffer.size());
    ::SetLastError(ERROR_SUCCESS);
    const DWORD n = ::GetEnvironmentVariableW(wideName.c_str(), buffer.data(), size);
    if (n == 0) return std::string();  // unset, or set to the empty text
    if (n < size) return toUtf8(buffer.data(), n);
    buffer.resize(n);  // n is the size needed, the terminator included
  }
}

std::int64_t currentTime() {
  FILETIME now{};
  ::GetSystemTimeAsFileTime(&now);
  const std::int64_t ticks =
      static_cast<std::int64_t>((static_cast<std::uint64_t>(now.dwHighDateTime) << 32) | now.dwLowDateTime);
  return (ticks - c_fileTimeAtUnixEpoch) / c_fileTimeTicksPerSecond;
}

// The tick count goes on while the machine sleeps, and in 64 bits never wraps.
std::uint64_t uptimeMilliseconds() { return ::GetTickCount64(); }

bool localTime(std::int64_t instant, std::tm& fields) {
  // The C library reads TZ only in _tzset; call it so a changed zone counts, as
  // localtime does on POSIX.
  _tzset();
  const __time64_t value = instant;
  return _localtime64_s(&fields, &value) == 0;
}

std::int64_t makeLocalTime(std::tm& fields) { return static_cast<std::int64_t>(_mktime64(&fields)); }

// The C library's wcsftime passes the pattern through the narrow locale
// (text outside it comes out mangled) and does not always report a full
// buffer, so it is given one conversion at a time; everything between the
// conversions is copied here as it is.
std::u16string formatTime(const std::tm& fields, const char16_t* pattern, std::size_t limit) {
  std::u16string out;
  for (const char16_t* at = pattern; *at != 0 && out.size() <= limit; ++at) {
    if (*at != u'%' || at[1] == 0) {
      out += *at;
      continue;
    }
    const wchar_t conversion[] = {L'%', static_cast<wchar_t>(*++at), 0};
    wchar_t piece[128];
    const std::size_t n = std::wcsftime(piece, sizeof piece / sizeof piece[0], conversion, &fields);
    out.append(reinterpret_cast<const char16_t*>(piece), n);
  }
  if (out.size() > limit) return std::u16string();
  return out;
}

}  // namespace kpl::os
