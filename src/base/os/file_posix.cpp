// File services on POSIX systems.

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <limits>

#include "descriptor.h"
#include "file_os.h"
#include "temporary_name.h"

namespace kpl::os {

namespace {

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

bool isDeadProcess(std::uint64_t pid) { return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH; }

// Removes from folder what saves that died midway left behind: our own
// regular files of our own name pattern (for name, or any when empty), from
// processes that are gone, or when staleAfter is not 0 old enough that no
// save can still be writing them. Links are never followed.
void removeTemporaries(const std::string& folderPath, const std::string& name, std::time_t staleAfter) {
  DIR* folder = ::opendir(folderPath.c_str());
  if (folder == nullptr) return;
  const int folderFd = ::dirfd(folder);
  const std::time_t now = std::time(nullptr);
  while (const dirent* entry = ::readdir(folder)) {
    const std::uint64_t owner = temporaryOwner(entry->d_name, name);
    if (owner == 0 || owner > static_cast<std::uint64_t>(std::numeric_limits<pid_t>::max())) continue;
    struct stat info {};
    if (::fstatat(folderFd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (!S_ISREG(info.st_mode) || info.st_uid != ::geteuid()) continue;
    const bool old = staleAfter != 0 && now - info.st_mtime > staleAfter;
    if (old || isDeadProcess(owner)) ::unlinkat(folderFd, entry->d_name, 0);
  }
  ::closedir(folder);
}

// A new file beside target with a name no other save uses at the same time.
int createTemporary(const std::string& target, mode_t mode, std::string& temporary) {
  static std::atomic<unsigned> s_counter{0};
  for (int attempt = 0; attempt < 100; ++attempt) {
    temporary = temporaryName(target, static_cast<std::uint64_t>(::getpid()), s_counter++);
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

}  // namespace

namespace {

// A path with a zero byte would name a different, shorter path.
bool isUsable(const std::string& path) { return !path.empty() && path.find('\0') == std::string::npos; }

// The open flags of a C library mode; -1 for a mode we do not use.
int openFlags(const std::string& mode) {
  if (mode == "rb") return O_RDONLY;
  if (mode == "wb") return O_WRONLY | O_CREAT;
  if (mode == "r+b") return O_RDWR;
  return -1;
}

bool refuse(int fd, int reason) {
  ::close(fd);
  errno = reason;
  return false;
}

// fd must name a regular file; then it blocks again as a stream expects and,
// for "wb", is emptied.
bool acceptRegular(int fd, const std::string& mode) {
  struct stat info {};
  if (::fstat(fd, &info) != 0) return refuse(fd, errno);
  if (!S_ISREG(info.st_mode)) return refuse(fd, S_ISDIR(info.st_mode) ? EISDIR : EINVAL);
  const int status = ::fcntl(fd, F_GETFL);
  if (status < 0 || ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK) != 0) return refuse(fd, errno);
  if (mode == "wb" && ::ftruncate(fd, 0) != 0) return refuse(fd, errno);
  return true;
}

}  // namespace

std::FILE* openFile(const std::string& path, const char* mode) {
  const int flags = openFlags(mode);
  if (!isUsable(path) || flags < 0) {
    errno = EINVAL;
    return nullptr;
  }
  // O_NONBLOCK: opening a FIFO must not wait for a writer; the type is checked
  // on what was opened, so no other file can take its place in between.
  const int fd = ::open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC, 0666);
  if (fd < 0 || !acceptRegular(fd, mode)) return nullptr;
  std::FILE* file = ::fdopen(fd, mode);
  if (file == nullptr) refuse(fd, errno);
  return file;
}

void removeLeftoversOfDeadSaves(const std::string& folder) { removeTemporaries(folder, std::string(), 0); }

bool replaceFile(const std::string& path, const void* data, std::size_t size) {
  if (!isUsable(path)) {
    errno = EINVAL;
    return false;
  }
  std::string target = path;
  struct stat old {};
  const bool exists = ::stat(path.c_str(), &old) == 0;
  if (exists) {
    if (!S_ISREG(old.st_mode)) {
      errno = S_ISDIR(old.st_mode) ? EISDIR : EINVAL;
      return false;
    }
    if (::access(path.c_str(), W_OK) != 0) return false;
    char resolved[PATH_MAX];
    if (::realpath(path.c_str(), resolved) == nullptr) return false;
    target = resolved;
  }
  const mode_t mode = exists ? (old.st_mode & 07777) : 0666;
  const std::size_t slash = target.rfind('/');
  removeTemporaries(folderOf(target), slash == std::string::npos ? target : target.substr(slash + 1),
                    c_staleSaveSeconds);
  std::string temporary;
  const int fd = createTemporary(target, mode, temporary);
  if (fd < 0) return false;
  // The umask narrowed the mode of the new file; an existing file keeps its own.
  bool ok = writeAll(fd, data, size) && (!exists || ::fchmod(fd, mode) == 0) && ::fsync(fd) == 0;
  ok = ::close(fd) == 0 && ok;
  ok = ok && ::rename(temporary.c_str(), target.c_str()) == 0;
  if (!ok) {
    const int reason = errno;  // the caller reports it; the clean-up must not change it
    ::unlink(temporary.c_str());
    errno = reason;
    return false;
  }
  syncFolder(folderOf(target));
  return true;
}

}  // namespace kpl::os
