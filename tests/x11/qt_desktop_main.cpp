// The entry point of the Qt back-end tests on a real X server (run under
// with-desktop.sh): one QApplication on the xcb platform for every test.
// Listing the tests needs no display, so no back end is made for it.

#include <gtest/gtest.h>

#include <QtGlobal>
#include <cstdlib>
#include <ctime>

#include "qt_x11_backend.h"

int main(int argc, char** argv) {
  setenv("LANG", "C.UTF-8", 1);
  setenv("TZ", "UTC", 1);
  tzset();
  testing::InitGoogleTest(&argc, argv);
  if (GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS();
  qputenv("QT_QPA_PLATFORM", "xcb");
  platform::qt_x11::QtX11Backend backend(argc, argv);
  ui::setBackend(&backend);
  const int result = RUN_ALL_TESTS();
  ui::setBackend(nullptr);
  return result;
}
