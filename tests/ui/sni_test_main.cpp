// The StatusNotifierItem tests: each test program (ctest runs one test in
// each) gets a private session bus before the QApplication, whose tray icons
// use it; the tests play the tray host and the notification daemon on it.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <QtGlobal>
#include <filesystem>

#include "qt_backend.h"
#include "support/session_bus.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  testing::InitGoogleTest(&argc, argv);
  char folder[] = "/tmp/quillrest-sni-XXXXXX";
  if (mkdtemp(folder) == nullptr) return 2;
  int result = 2;
  {
    kpl::test::SessionBus bus(folder);
    if (!bus.waitReady()) return 2;
    ui::qt::QtBackend backend(argc, argv);
    ui::setBackend(&backend);
    result = RUN_ALL_TESTS();
    ui::setBackend(nullptr);
  }
  std::filesystem::remove_all(folder);
  return result;
}
