/*
 * Checks that a failed KPL_ASSERT yields false and reports its expression, file name and line to
 * the installed handler, while one that holds reports nothing.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kpl/assert_kpl.h"

namespace {

std::vector<std::string> g_asserted;

void captureAssert(const char* expression, const char* module, int line) {
  g_asserted.push_back(std::string(expression) + "|" + module + "|" + std::to_string(line));
}

TEST(Assert, ReportsExpressionModuleAndLineAndYieldsFalse) {
  g_asserted.clear();
  kpl::setAssertHandler(captureAssert);
  // Keep the failing assertion directly below, or the expected number no longer matches.
  const int line = __LINE__ + 1;
  const bool failed = KPL_ASSERT(0);
  const bool held = KPL_ASSERT(1 + 1 == 2);
  kpl::setAssertHandler(nullptr);
  EXPECT_FALSE(failed);
  EXPECT_TRUE(held);
  ASSERT_EQ(g_asserted.size(), 1u);
  EXPECT_EQ(g_asserted[0], "0|assert_test.cpp|" + std::to_string(line));
}

}  // namespace
