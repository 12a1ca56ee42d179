/*
 * Chooses the log's destinations by checking for the journal's socket and comparing stderr's
 * device and inode with those named in JOURNAL_STREAM.
 */
#include "log_routes.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>

namespace {

// A whole decimal number, as JOURNAL_STREAM's fields are written; false on anything else.
bool readNumber(const char*& text, unsigned long long& value) {
  char* end = nullptr;
  errno = 0;
  value = std::strtoull(text, &end, 10);
  // Without digits end stays at text; a value too large sets errno, which is why it is cleared
  // first.
  if (end == text || errno != 0) return false;
  text = end;
  return true;
}

}  // namespace

bool hasJournal(const char* journalSocket) {
  struct stat status {};
  return ::stat(journalSocket, &status) == 0 && S_ISSOCK(status.st_mode);
}

bool isJournalStream(const char* journalStream, int descriptor) {
  if (journalStream == nullptr) return false;
  unsigned long long device = 0;
  unsigned long long inode = 0;
  const char* at = journalStream;
  // For "8:1234" this reads 8, steps over the colon, reads 1234 and must then be at the end.
  if (!readNumber(at, device) || *at++ != ':' || !readNumber(at, inode) || *at != '\0') return false;
  struct stat status {};
  if (::fstat(descriptor, &status) != 0) return false;
  // An inode number is unique only within its device, so both must match.
  return status.st_dev == device && status.st_ino == inode;
}

LogRoutes chooseLogRoutes(const char* journalSocket, const char* journalStream, int stderrDescriptor) {
  if (!hasJournal(journalSocket)) return {true, false};
  return {!isJournalStream(journalStream, stderrDescriptor), true};
}
