#pragma once
// Environment variables and the time zone of the test process, the same calls
// on POSIX and Windows. Values are UTF-8.

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#ifdef _WIN32
#include <filesystem>
#endif

namespace kpl::test {

#ifdef _WIN32
// The C library's narrow calls would read the bytes in the ANSI code page.
inline std::wstring toWide(const char* utf8) { return std::filesystem::u8path(utf8).wstring(); }
#endif

// The value of name; none when it is unset.
inline std::optional<std::string> variable(const char* name) {
#ifdef _WIN32
  const wchar_t* value = _wgetenv(toWide(name).c_str());
  if (value == nullptr) return std::nullopt;
  return std::filesystem::path(value).u8string();
#else
  const char* value = std::getenv(name);
  if (value == nullptr) return std::nullopt;
  return std::string(value);
#endif
}

// Sets name to value; a null value removes the variable.
inline void setVariable(const char* name, const char* value) {
#ifdef _WIN32
  // The C library takes "" as removal and passes the change on to the
  // system's own environment block, which the program reads.
  _wputenv_s(toWide(name).c_str(), value != nullptr ? toWide(value).c_str() : L"");
#else
  if (value != nullptr) {
    ::setenv(name, value, 1);
  } else {
    ::unsetenv(name);
  }
#endif
}

// Makes the C library read TZ again.
inline void readTimeZone() {
#ifdef _WIN32
  _tzset();
#else
  ::tzset();
#endif
}

// Sets or clears environment variables for one test and restores them.
class ScopedEnv {
 public:
  ScopedEnv() = default;
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;
  ~ScopedEnv() {
    for (auto saved = m_saved.rbegin(); saved != m_saved.rend(); ++saved)
      setVariable(saved->name.c_str(), saved->value ? saved->value->c_str() : nullptr);
    readTimeZone();
  }

  // value null: the variable is removed.
  void set(const char* name, const char* value) {
    m_saved.push_back({name, variable(name)});
    setVariable(name, value);
    readTimeZone();
  }

 private:
  struct Saved {
    std::string name;
    std::optional<std::string> value;
  };
  std::vector<Saved> m_saved;
};

}  // namespace kpl::test
