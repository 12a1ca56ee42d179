#pragma once
// Environment variables and the time zone of the test process, the same calls
// on POSIX and Windows.

#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

namespace kpl::test {

// Sets name to value; a null value removes the variable.
inline void setVariable(const char* name, const char* value) {
#ifdef _WIN32
  // The C library takes "" as removal and passes the change to the system's
  // own environment block, which the program reads.
  _putenv_s(name, value != nullptr ? value : "");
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
      setVariable(saved->name.c_str(), saved->present ? saved->value.c_str() : nullptr);
    readTimeZone();
  }

  // value null: the variable is removed.
  void set(const char* name, const char* value) {
    const char* old = std::getenv(name);
    m_saved.push_back({name, old != nullptr, old != nullptr ? old : ""});
    setVariable(name, value);
    readTimeZone();
  }

 private:
  struct Saved {
    std::string name;
    bool present;
    std::string value;
  };
  std::vector<Saved> m_saved;
};

}  // namespace kpl::test
