/*
 * Runs the linked tests under a Qt application object without widgets, after the switch to a
 * private session bus.
 */
#include <QCoreApplication>

#include <gtest/gtest.h>

#include "platform/system/private_session_bus.h"

int main(int argc, char** argv) {
  brivane::test::run_on_private_session_bus(argc, argv);
  QCoreApplication application(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
