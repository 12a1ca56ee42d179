// One QApplication for every test of the Qt back end; offscreen unless the
// environment names another platform.
#include <gtest/gtest.h>

#include <QtGlobal>

#include "qt_backend.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  testing::InitGoogleTest(&argc, argv);
  ui::qt::QtBackend backend(argc, argv);
  ui::setBackend(&backend);
  const int result = RUN_ALL_TESTS();
  ui::setBackend(nullptr);
  return result;
}
