/*
 * Puts a C stdio file behind the base stream's buffer. Refills load blocks into the object's own
 * readBuffer, which the constructor hands to the base, while writes go straight to fwrite.
 * bytesRead counts what was taken from the file against readLimit, and going past that limit
 * counts as an error, just as a failed read does.
 */
#include "kpl/file_kpl.h"

#include <algorithm>
#include <cstdio>
#include <limits>

#include "filesystem_path.h"
#include "kpl/assert_kpl.h"
#include "os/file_os.h"

namespace kpl {

struct File::Property {
  std::FILE* file = c_null;
  String path;
  std::uint64_t bytesRead = 0;
  std::uint64_t readLimit = std::numeric_limits<std::uint64_t>::max();
  unsigned char readBuffer[c_readBufferSize] = {};
};

File::File() : m_property(new Property) { setReadBuffer(m_property->readBuffer); }

File::~File() { close(); }

// Also lifts the read limit, so a limit set before open replaces a file that is still open is
// lost; set it after open.
void File::close() {
  if (m_property->file != c_null) std::fclose(m_property->file);
  m_property->file = c_null;
  m_property->path.clear();
  m_property->bytesRead = 0;
  m_property->readLimit = std::numeric_limits<std::uint64_t>::max();
}

void File::limitReading(std::uint64_t maxBytes) { m_property->readLimit = maxBytes; }

bool File::isOverLimit() const { return m_property->bytesRead > m_property->readLimit; }

bool File::fillReadBuff() {
  std::FILE* file = m_property->file;
  if (file == c_null) return false;
  if (isOverLimit()) return false;
  // At the limit one byte more is asked for: it tells whether the file goes on past it.
  const std::uint64_t left = m_property->readLimit - m_property->bytesRead;
  // With a limit of 10, a 10-byte file delivers its 10 bytes and the one-byte probe then finds the
  // end; in an 11-byte file the probe gets the eleventh byte, which is thrown away and sets the
  // error.
  const std::size_t wanted =
      left == 0 ? 1 : static_cast<std::size_t>(std::min<std::uint64_t>(left, c_readBufferSize));
  const std::size_t count = std::fread(m_property->readBuffer, 1, wanted, file);
  m_property->bytesRead += count;
  if (isOverLimit()) {
    setFilled(0);
    setErrorFlag(true);
    return false;
  }
  setFilled(static_cast<uintc>(count));
  if (std::feof(file) != 0) setEndFlag(true);
  if (std::ferror(file) != 0) setErrorFlag(true);
  return count > 0;
}

bool File::addBuffer(const void* data, uintc size) {
  std::FILE* file = m_property->file;
  if (file == c_null) return false;
  std::fwrite(data, 1, size, file);
  if (std::ferror(file) != 0) {
    setErrorFlag(true);
    return false;
  }
  return true;
}

bool File::isEnd() {
  if (!KPL_ASSERT(isOpened())) return true;
  return isBufferUsedUp() && std::feof(m_property->file) != 0;
}

bool File::isError() {
  return m_property->file == c_null || std::ferror(m_property->file) != 0 || isOverLimit();
}

bool File::isOpened() const { return m_property->file != c_null; }

String File::path() const { return m_property->path; }

// Writing alone creates or truncates the file; reading with writing needs an existing one and
// keeps its contents; a mode without c_write opens for reading. An open file is closed first, and
// resetState drops its buffered bytes.
bool File::open(const String& path, int mode, int encoding) {
  if (isOpened()) {
    close();
    resetState();
    setErrorFlag(true);
  }
  const bool read = (mode & c_read) != 0;
  const bool write = (mode & c_write) != 0;
  const char* access = "rb";
  int opened = c_read;
  if (read && write) {
    access = "r+b";
    opened = c_read | c_write;
  } else if (write) {
    access = "wb";
    opened = c_write;
  }
  setMode(opened);
  m_property->file = os::openFile(fileSystemPath(path), access);
  if (m_property->file == c_null) {
    setErrorFlag(true);
    return false;
  }
  setErrorFlag(false);
  m_property->path = path;
  setEncoding(encoding);
  return true;
}

}  // namespace kpl
