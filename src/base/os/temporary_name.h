#pragma once
// The names of the new files a safe save writes beside its target,
// "<name>.tmp<pid>-<n>", so that the leftovers of a save that died midway can
// be told from everything else in the folder and traced to their process.

#include <cstdint>
#include <string>

namespace kpl::os {

// A save that has run this long has died; no live one takes more than seconds.
constexpr std::int64_t c_staleSaveSeconds = 10 * 60;

// The name of the counter-th new file for target written by process pid.
std::string temporaryName(const std::string& target, std::uint64_t pid, unsigned counter);

// The process id in a temporary's name, or 0 when the entry is not one of
// ours: for that name, or for any name when name is empty.
std::uint64_t temporaryOwner(const std::string& entry, const std::string& name);

}  // namespace kpl::os
