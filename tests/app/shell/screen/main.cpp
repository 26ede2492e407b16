// Started with "--grab-screen FILE" this program only saves the X screen named by DISPLAY as a
// PNG (the test starts it that way on its Xvfb); otherwise it runs the tests.
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>

#include <cstring>

#include <gtest/gtest.h>

#include "platform/system/private_session_bus.h"

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--grab-screen") == 0) {
    qputenv("QT_QPA_PLATFORM", "xcb");
    QGuiApplication application(argc, argv);
    return QGuiApplication::primaryScreen()->grabWindow(0).save(argv[2], "PNG") ? 0 : 1;
  }
  brivane::test::run_on_private_session_bus(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
