// One Win32 back end for every test of the Win32 toolkit, on the test's own
// (the user-interface) thread.
#include <gtest/gtest.h>

#include "win32_backend.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  ui::win32::Win32Backend backend;
  ui::setBackend(&backend);
  const int result = RUN_ALL_TESTS();
  ui::setBackend(nullptr);
  return result;
}
