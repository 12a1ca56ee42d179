/*
 * Builds and parses the names of unfinished saves: temporaryName puts a name together, and
 * temporaryOwner takes one apart to recover the process id, answering 0 for an entry that does not
 * fit the pattern.
 */
#include "temporary_name.h"

namespace kpl::os {

namespace {

const char c_temporaryMark[] = ".tmp";

// More digits than any process id has (32 bits on every system we run on).
constexpr std::size_t c_pidDigitsLimit = 10;

bool isDigits(const std::string& text) {
  return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

}  // namespace

std::string temporaryName(const std::string& target, std::uint64_t pid, unsigned counter) {
  return target + c_temporaryMark + std::to_string(pid) + "-" + std::to_string(counter);
}

std::uint64_t temporaryOwner(const std::string& entry, const std::string& name) {
  // The last mark counts, so a target that itself contains ".tmp" still parses: "a.tmp.tmp42-0"
  // gives mark 5 and owner 42.
  const std::size_t mark = entry.rfind(c_temporaryMark);
  if (mark == std::string::npos || mark == 0) return 0;
  if (!name.empty() && entry.compare(0, mark, name) != 0) return 0;
  const std::string rest = entry.substr(mark + sizeof c_temporaryMark - 1);
  const std::size_t dash = rest.find('-');
  if (dash == std::string::npos || !isDigits(rest.substr(0, dash)) || !isDigits(rest.substr(dash + 1)))
    return 0;
  // std::stoull throws on overflow; ten digits fit 64 bits with room to spare.
  if (dash > c_pidDigitsLimit) return 0;
  return std::stoull(rest.substr(0, dash));
}

}  // namespace kpl::os
