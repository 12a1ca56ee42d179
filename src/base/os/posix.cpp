// The operating-system layer on POSIX systems (Linux first).

#include <sys/stat.h>
#include <sys/types.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <vector>

#include "os_kpl.h"

namespace kpl::os {

namespace {

static_assert(sizeof(wchar_t) == 4, "wide C library text is UTF-32 here");

constexpr wchar_t c_replacement = 0xFFFD;

bool isHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool isLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

std::wstring utf16ToUtf32(const char16_t* text) {
  std::wstring out;
  for (; *text != 0; ++text) {
    const char16_t unit = *text;
    if (isHighSurrogate(unit) && isLowSurrogate(text[1])) {
      out += static_cast<wchar_t>(0x10000 + ((unit - 0xD800) << 10) + (text[1] - 0xDC00));
      ++text;
    } else if (isHighSurrogate(unit) || isLowSurrogate(unit)) {
      out += c_replacement;
    } else {
      out += static_cast<wchar_t>(unit);
    }
  }
  return out;
}

std::u16string utf32ToUtf16(const wchar_t* text) {
  std::u16string out;
  for (; *text != 0; ++text) {
    const auto point = static_cast<std::uint32_t>(*text);
    if (point >= 0x10000 && point <= 0x10FFFF) {
      out += static_cast<char16_t>(0xD800 + ((point - 0x10000) >> 10));
      out += static_cast<char16_t>(0xDC00 + ((point - 0x10000) & 0x3FF));
    } else if (point > 0x10FFFF) {
      out += static_cast<char16_t>(c_replacement);
    } else {
      out += static_cast<char16_t>(point);
    }
  }
  return out;
}

}  // namespace

std::string executablePath() {
  // readlink does not say whether it truncated, so grow until the link fits.
  std::vector<char> buffer(256);
  for (;;) {
    const ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (n < 0) return std::string();
    if (static_cast<std::size_t>(n) < buffer.size())
      return std::string(buffer.data(), static_cast<std::size_t>(n));
    buffer.resize(buffer.size() * 2);
  }
}

bool isDirectory(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool makeDirectory(const std::string& path, bool ownerOnly) {
  return ::mkdir(path.c_str(), ownerOnly ? 0700 : 0777) == 0;
}

bool renameNew(const std::string& from, const std::string& to) {
  // The folder is the user's own: no one else races for the new name between the test and the rename.
  struct stat info {};
  if (::lstat(to.c_str(), &info) == 0) {
    errno = EEXIST;
    return false;
  }
  return ::rename(from.c_str(), to.c_str()) == 0;
}

std::string environment(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? std::string(value) : std::string();
}

std::int64_t currentTime() {
  struct timespec now {};
  ::clock_gettime(CLOCK_REALTIME, &now);
  return static_cast<std::int64_t>(now.tv_sec);
}

std::uint64_t uptimeMilliseconds() {
  // CLOCK_BOOTTIME, unlike CLOCK_MONOTONIC, goes on counting while the machine
  // is suspended, as the time since start should.
  struct timespec now {};
  if (::clock_gettime(CLOCK_BOOTTIME, &now) != 0) return 0;
  return static_cast<std::uint64_t>(now.tv_sec) * 1000 + static_cast<std::uint64_t>(now.tv_nsec) / 1000000;
}

bool localTime(std::int64_t instant, std::tm& fields) {
  const auto value = static_cast<time_t>(instant);
  if (static_cast<std::int64_t>(value) != instant) return false;
  // localtime_r may skip reading the zone again; tzset keeps it current, as localtime does.
  ::tzset();
  return ::localtime_r(&value, &fields) != nullptr;
}

std::int64_t makeLocalTime(std::tm& fields) { return static_cast<std::int64_t>(std::mktime(&fields)); }

std::u16string formatTime(const std::tm& fields, const char16_t* pattern, std::size_t limit) {
  // Every unit of the output is at least one code point, so limit + 1 code points
  // hold any output that can fit; the unit count is checked after conversion.
  std::vector<wchar_t> buffer(limit + 1);
  const std::wstring widePattern = utf16ToUtf32(pattern);
  if (std::wcsftime(buffer.data(), buffer.size(), widePattern.c_str(), &fields) == 0) return std::u16string();
  std::u16string out = utf32ToUtf16(buffer.data());
  if (out.size() > limit) return std::u16string();
  return out;
}

}  // namespace kpl::os
