// The shell's parts are tested on real widgets (offscreen without a display), with settings in a
// temporary folder and the services entry on a private session bus.
#include <QApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "platform/system/private_session_bus.h"

int main(int argc, char** argv) {
  brivane::test::run_on_private_session_bus(argc, argv);
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QTemporaryDir config;
  qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
  QApplication application(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
