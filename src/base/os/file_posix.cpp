// File services on POSIX systems.

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>

#include "file_os.h"

namespace kpl::os {

namespace {

bool writeAll(int fd, const void* data, std::size_t size) {
  const auto* bytes = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t written = ::write(fd, bytes, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

std::string folderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// The rename is durable only once the folder's entry is on disk as well.
void syncFolder(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// A new file beside target with a name no other save uses at the same time.
int createTemporary(const std::string& target, mode_t mode, std::string& temporary) {
  static std::atomic<unsigned> s_counter{0};
  for (int attempt = 0; attempt < 100; ++attempt) {
    temporary = target + ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(s_counter++);
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

}  // namespace

namespace {

// A path with a zero byte would name a different, shorter path.
bool isUsable(const std::string& path) { return !path.empty() && path.find('\0') == std::string::npos; }

}  // namespace

std::FILE* openFile(const std::string& path, const char* mode) {
  return isUsable(path) ? std::fopen(path.c_str(), mode) : nullptr;
}

bool replaceFile(const std::string& path, const void* data, std::size_t size) {
  if (!isUsable(path)) return false;
  std::string target = path;
  struct stat old {};
  const bool exists = ::stat(path.c_str(), &old) == 0;
  if (exists) {
    if (!S_ISREG(old.st_mode) || ::access(path.c_str(), W_OK) != 0) return false;
    char resolved[PATH_MAX];
    if (::realpath(path.c_str(), resolved) == nullptr) return false;
    target = resolved;
  }
  const mode_t mode = exists ? (old.st_mode & 07777) : 0666;
  std::string temporary;
  const int fd = createTemporary(target, mode, temporary);
  if (fd < 0) return false;
  // The umask narrowed the mode of the new file; an existing file keeps its own.
  bool ok = writeAll(fd, data, size) && (!exists || ::fchmod(fd, mode) == 0) && ::fsync(fd) == 0;
  ok = ::close(fd) == 0 && ok;
  ok = ok && ::rename(temporary.c_str(), target.c_str()) == 0;
  if (!ok) {
    ::unlink(temporary.c_str());
    return false;
  }
  syncFolder(folderOf(target));
  return true;
}

}  // namespace kpl::os
