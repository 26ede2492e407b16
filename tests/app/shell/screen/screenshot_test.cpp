#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <set>

#include <gtest/gtest.h>

namespace {

// An X server of the test's own, on a display number nobody uses.
class Xvfb {
 public:
  Xvfb() {
    for (int display = 90; display < 140 && !running(); ++display) {
      if (QFileInfo::exists(QString("/tmp/.X11-unix/X%1").arg(display))) continue;
      name_ = QString(":%1").arg(display);
      server_.start("Xvfb", {name_, "-screen", "0", "800x600x24", "-nolisten", "tcp"});
      if (!server_.waitForStarted()) return;
      for (int i = 0; i < 100 && !QFileInfo::exists(socket()); ++i) QThread::msleep(50);
      if (!QFileInfo::exists(socket())) server_.kill(), server_.waitForFinished();
    }
  }
  ~Xvfb() {
    server_.terminate();
    server_.waitForFinished();
  }
  bool running() const { return server_.state() == QProcess::Running; }
  const QString& display() const { return name_; }

 private:
  QString socket() const { return "/tmp/.X11-unix/X" + name_.mid(1); }
  QProcess server_;
  QString name_;
};

TEST(Screen, TheRealWindowIsDrawnOnAnXServer) {
  if (QStandardPaths::findExecutable("Xvfb").isEmpty()) GTEST_SKIP() << "Xvfb is not installed";
  Xvfb x;
  ASSERT_TRUE(x.running());
  QTemporaryDir config;
  auto env = QProcessEnvironment::systemEnvironment();
  env.insert("DISPLAY", x.display());
  env.insert("QT_QPA_PLATFORM", "xcb");
  env.insert("XDG_CONFIG_HOME", config.path());

  QProcess app;
  app.setProcessEnvironment(env);
  app.start(BRIVANE_BINARY_DIR "/app/brivane", {});
  ASSERT_TRUE(app.waitForStarted());
  // The window is up once the instance answers on the bus and has painted.
  app.waitForReadyRead(10000);
  QThread::msleep(1500);
  ASSERT_EQ(app.state(), QProcess::Running) << app.readAllStandardError().toStdString();

  QDir().mkpath(BRIVANE_TEST_OUTPUT_DIR);
  const QString picture = BRIVANE_TEST_OUTPUT_DIR "/main_window.png";
  QFile::remove(picture);
  QProcess grab;
  grab.setProcessEnvironment(env);
  grab.start(QFileInfo("/proc/self/exe").symLinkTarget(), {"--grab-screen", picture});
  ASSERT_TRUE(grab.waitForFinished(20000));
  EXPECT_EQ(grab.exitCode(), 0) << grab.readAllStandardError().toStdString();
  app.terminate();
  app.waitForFinished();

  QImage image(picture);
  ASSERT_FALSE(image.isNull());
  // The window covers most of the black screen (580 x 480 and its menu bar on 800 x 600), and
  // more than a flat colour is drawn on it.
  std::set<QRgb> colours;
  int samples = 0, lit = 0;
  for (int y = 0; y < image.height(); y += 5) {
    for (int x = 0; x < image.width(); x += 5, ++samples) {
      colours.insert(image.pixel(x, y));
      if (qGray(image.pixel(x, y)) > 128) ++lit;
    }
  }
  EXPECT_GT(lit, samples / 2);
  EXPECT_GT(colours.size(), 3u);
}

}  // namespace
