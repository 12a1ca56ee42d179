/*
 * Reports a failed assertion to the installed handler, or to stderr while none is set. The handler
 * sits in an atomic, so one thread may swap it while another reports.
 */
#include "kpl/assert_kpl.h"

#include <atomic>
#include <cstdio>
#include <cstring>

namespace kpl {

namespace {

std::atomic<AssertHandler> g_handler{nullptr};

// The report names the module, not the build machine's folders.
const char* moduleName(const char* file) {
  // A path without a slash is returned whole.
  const char* slash = std::strrchr(file, '/');
  return slash != nullptr ? slash + 1 : file;
}

}  // namespace

void reportAssert(const char* expression, const char* file, int line) {
  const char* module = moduleName(file);
  if (AssertHandler handler = g_handler.load()) {
    handler(expression, module, line);
    return;
  }
  std::fprintf(stderr, "Assertion failed: %s, file %s, line %d\n", expression, module, line);
}

AssertHandler setAssertHandler(AssertHandler handler) { return g_handler.exchange(handler); }

}  // namespace kpl
