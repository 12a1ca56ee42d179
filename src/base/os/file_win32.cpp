// File services on Windows.

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <atomic>
#include <cerrno>

#include "file_os.h"
#include "temporary_name.h"
#include "wide_win32.h"

namespace kpl::os {

namespace {

// A path with a zero byte would name a different, shorter path.
bool isUsable(const std::string& path) { return !path.empty() && path.find('\0') == std::string::npos; }

bool fail(int reason) {
  errno = reason;
  return false;
}

bool failWithLastError() { return fail(errnoOf(::GetLastError())); }

struct Access {
  DWORD rights;
  DWORD disposition;
  int crtFlags;
};

// The CreateFileW access of a C library mode; false for a mode we do not use.
bool accessOf(const std::string& mode, Access& access) {
  if (mode == "rb")
    access = {GENERIC_READ, OPEN_EXISTING, _O_RDONLY | _O_BINARY};
  else if (mode == "wb")
    access = {GENERIC_WRITE, OPEN_ALWAYS, _O_WRONLY | _O_BINARY};
  else if (mode == "r+b")
    access = {GENERIC_READ | GENERIC_WRITE, OPEN_EXISTING, _O_RDWR | _O_BINARY};
  else
    return false;
  return true;
}

// Others may read, write, rename and delete the file meanwhile, as on POSIX;
// a safe save can then replace a file that is still open here.
constexpr DWORD c_shareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// The handle must name a regular file on disk (not a console, pipe, device
// or folder); then "wb" empties it.
bool acceptRegular(HANDLE file, const std::string& mode) {
  BY_HANDLE_FILE_INFORMATION info{};
  if (::GetFileType(file) != FILE_TYPE_DISK || !::GetFileInformationByHandle(file, &info))
    return fail(EINVAL);
  if ((info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return fail(EISDIR);
  if (mode == "wb" && !::SetEndOfFile(file)) return failWithLastError();
  return true;
}

std::string folderOf(const std::string& path) {
  const std::size_t separator = path.find_last_of("\\/");
  return separator == std::string::npos ? std::string(".") : path.substr(0, separator);
}

std::string nameOf(const std::string& path) {
  const std::size_t separator = path.find_last_of("\\/");
  return separator == std::string::npos ? path : path.substr(separator + 1);
}

// A process that no longer runs: no such id, or one that has exited and whose
// handle someone still holds.
bool isDeadProcess(std::uint64_t pid) {
  if (pid > 0xFFFFFFFFu) return false;
  HANDLE process = ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(pid));
  if (process == nullptr) return ::GetLastError() == ERROR_INVALID_PARAMETER;
  DWORD code = 0;
  const bool exited = ::GetExitCodeProcess(process, &code) && code != STILL_ACTIVE;
  ::CloseHandle(process);
  return exited;
}

std::int64_t secondsOf(const FILETIME& time) {
  const auto ticks = (static_cast<std::uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
  return static_cast<std::int64_t>(ticks / 10000000);
}

std::int64_t nowInFileTimeSeconds() {
  FILETIME now{};
  ::GetSystemTimeAsFileTime(&now);
  return secondsOf(now);
}

// Removes from folder what saves that died midway left behind: regular files
// of our own name pattern (for name, or any when empty), from processes that
// are gone, or when staleAfter is not 0 old enough that no save can still be
// writing them. Links (reparse points) are never followed or removed.
void removeTemporaries(const std::string& folder, const std::string& name, std::int64_t staleAfter) {
  WIN32_FIND_DATAW entry{};
  HANDLE search = ::FindFirstFileW(toWide(folder + "\\*").c_str(), &entry);
  if (search == INVALID_HANDLE_VALUE) return;
  const std::int64_t now = nowInFileTimeSeconds();
  do {
    constexpr DWORD c_notRegular =
        FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DEVICE;
    if ((entry.dwFileAttributes & c_notRegular) != 0) continue;
    const std::string entryName = toUtf8(entry.cFileName, std::wcslen(entry.cFileName));
    const std::uint64_t owner = temporaryOwner(entryName, name);
    if (owner == 0) continue;
    const bool old = staleAfter != 0 && now - secondsOf(entry.ftLastWriteTime) > staleAfter;
    if (old || isDeadProcess(owner)) ::DeleteFileW(toWide(folder + "\\" + entryName).c_str());
  } while (::FindNextFileW(search, &entry));
  ::FindClose(search);
}

// A new file beside target with a name no other save uses at the same time.
HANDLE createTemporary(const std::string& target, std::string& temporary) {
  static std::atomic<unsigned> s_counter{0};
  for (int attempt = 0; attempt < 100; ++attempt) {
    temporary = temporaryName(target, ::GetCurrentProcessId(), s_counter++);
    HANDLE file = ::CreateFileW(toWide(temporary).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE || ::GetLastError() != ERROR_FILE_EXISTS) return file;
  }
  return INVALID_HANDLE_VALUE;
}

bool writeAll(HANDLE file, const void* data, std::size_t size) {
  const auto* bytes = static_cast<const char*>(data);
  while (size > 0) {
    const DWORD chunk = size > 0x40000000u ? 0x40000000u : static_cast<DWORD>(size);
    DWORD written = 0;
    if (!::WriteFile(file, bytes, chunk, &written, nullptr)) return false;
    bytes += written;
    size -= written;
  }
  return true;
}

// The file a link leads to; the path itself when it is none.
bool resolveTarget(const std::string& path, DWORD attributes, std::string& target) {
  target = path;
  if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) return true;
  HANDLE file = ::CreateFileW(toWide(path).c_str(), 0, c_shareAll, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return failWithLastError();
  std::wstring resolved(32768, L'\0');
  const DWORD n = ::GetFinalPathNameByHandleW(file, &resolved[0], static_cast<DWORD>(resolved.size()), 0);
  ::CloseHandle(file);
  if (n == 0 || n >= resolved.size()) return failWithLastError();
  target = toUtf8(resolved.data(), n);
  return true;
}

// Puts the finished temporary in target's place. An existing file is
// replaced by ReplaceFileW, so it keeps what the file system holds beside its
// bytes (attributes, security, creation time, other streams).
bool moveIntoPlace(const std::string& temporary, const std::string& target, bool exists) {
  const std::wstring from = toWide(temporary);
  const std::wstring to = toWide(target);
  if (exists)
    return ::ReplaceFileW(to.c_str(), from.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr,
                          nullptr) != 0;
  return ::MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

}  // namespace

std::FILE* openFile(const std::string& path, const char* mode) {
  Access access{};
  if (!isUsable(path) || !accessOf(mode, access)) {
    errno = EINVAL;
    return nullptr;
  }
  // FILE_FLAG_BACKUP_SEMANTICS lets a folder open too, so that it is told
  // apart (EISDIR) on the handle itself, as every other kind is.
  HANDLE file = ::CreateFileW(toWide(path).c_str(), access.rights, c_shareAll, nullptr, access.disposition,
                              FILE_ATTRIBUTE_NORMAL | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    errno = errnoOf(::GetLastError());
    return nullptr;
  }
  if (!acceptRegular(file, mode)) {
    const int reason = errno;
    ::CloseHandle(file);
    errno = reason;
    return nullptr;
  }
  const int descriptor = ::_open_osfhandle(reinterpret_cast<intptr_t>(file), access.crtFlags);
  if (descriptor < 0) {
    ::CloseHandle(file);
    errno = EMFILE;
    return nullptr;
  }
  std::FILE* stream = ::_fdopen(descriptor, mode);
  if (stream == nullptr) ::_close(descriptor);  // closes the handle too
  return stream;
}

void removeLeftoversOfDeadSaves(const std::string& folder) { removeTemporaries(folder, std::string(), 0); }

bool replaceFile(const std::string& path, const void* data, std::size_t size) {
  if (!isUsable(path)) return fail(EINVAL);
  const DWORD attributes = ::GetFileAttributesW(toWide(path).c_str());
  const bool exists = attributes != INVALID_FILE_ATTRIBUTES;
  std::string target = path;
  if (exists) {
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return fail(EISDIR);
    if ((attributes & FILE_ATTRIBUTE_DEVICE) != 0) return fail(EINVAL);
    if ((attributes & FILE_ATTRIBUTE_READONLY) != 0) return fail(EACCES);
    if (!resolveTarget(path, attributes, target)) return false;
  }
  removeTemporaries(folderOf(target), nameOf(target), c_staleSaveSeconds);
  std::string temporary;
  HANDLE file = createTemporary(target, temporary);
  if (file == INVALID_HANDLE_VALUE) return failWithLastError();
  bool ok = writeAll(file, data, size) && ::FlushFileBuffers(file);
  DWORD error = ok ? ERROR_SUCCESS : ::GetLastError();
  ok = ::CloseHandle(file) && ok;
  if (ok && !moveIntoPlace(temporary, target, exists)) {
    ok = false;
    error = ::GetLastError();
  }
  if (!ok) {
    ::DeleteFileW(toWide(temporary).c_str());
    return fail(errnoOf(error));
  }
  return true;
}

}  // namespace kpl::os
