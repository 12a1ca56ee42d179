/*
 * Checks that log text and failed assertions reach the callback installed for them. The tests
 * collect what arrives in file-level vectors, which they clear first, and set the callback back to
 * null at the end.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kpl/assert_kpl.h"
#include "kpl/log_kpl.h"

namespace {

std::vector<std::string> g_logged;
std::vector<std::string> g_asserted;

void captureLog(const char* text) { g_logged.emplace_back(text); }
void captureAssert(const char* expression, const char* module, int line) {
  g_asserted.push_back(std::string(expression) + "|" + module + "|" + std::to_string(line));
}

TEST(Log, DefaultSinkDiscardsAndInstalledSinkReceivesFormattedText) {
  g_logged.clear();
  kpl::writeLog("[%s]: ", "kpl::nobody");  // no sink: nothing happens
  kpl::LogSink previous = kpl::setLogSink(captureLog);
  EXPECT_EQ(previous, nullptr);
  kpl::writeLog("[ERR][%s]: ", "kpl::getTmFromStr");
  // Formatting is printf-like: "%%" gives one percent sign and "%c" the 'y', so "%y" arrives.
  kpl::writeLog("can not understand %%%c", 'y');
  kpl::setLogSink(nullptr);
  kpl::writeLog("after");
  ASSERT_EQ(g_logged.size(), 2u);
  EXPECT_EQ(g_logged[0], "[ERR][kpl::getTmFromStr]: ");
  EXPECT_EQ(g_logged[1], "can not understand %y");
}

TEST(Assert, ReportsExpressionModuleAndLineAndYieldsFalse) {
  g_asserted.clear();
  kpl::setAssertHandler(captureAssert);
  // The failing assertion must stay on the very next line, as its expected line number is __LINE__
  // + 1.
  const int line = __LINE__ + 1;
  const bool failed = KPL_ASSERT(0);
  const bool held = KPL_ASSERT(1 + 1 == 2);
  kpl::setAssertHandler(nullptr);
  EXPECT_FALSE(failed);
  EXPECT_TRUE(held);
  ASSERT_EQ(g_asserted.size(), 1u);
  EXPECT_EQ(g_asserted[0], "0|assert_log_test.cpp|" + std::to_string(line));
}

}  // namespace
