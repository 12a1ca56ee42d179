// The entry point of every test program. Locale and time zone are fixed, so
// results that depend on them are the same on every machine; a test that needs
// another zone sets it itself.

#include <gtest/gtest.h>

#include "support/environment.h"

int main(int argc, char** argv) {
  kpl::test::setVariable("LANG", "C.UTF-8");
  kpl::test::setVariable("TZ", "UTC");
  kpl::test::readTimeZone();
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
