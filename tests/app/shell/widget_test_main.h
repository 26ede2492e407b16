#pragma once
// The main() of the shell's widget tests: real widgets (offscreen without a display), settings in
// a temporary folder, and the session bus a private one.

#include <QApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "platform/system/private_session_bus.h"

namespace brivane::test {

inline int run_shell_widget_tests(int argc, char** argv) {
  run_on_private_session_bus(argc, argv);
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QTemporaryDir config;
  qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
  QApplication application(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}

}  // namespace brivane::test
