// What a user gets from `cmake --install`: the program and its resources in a prefix of their
// own, started the way the desktop starts it, from a folder far from the build tree.
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include "app/shell/desktop_entry_exec.h"
#include "support/own_error_lines.h"

namespace brivane {
namespace {

struct Finished {
  int status = -1;
  QString out, err;
};

Finished run(const QString& program, const QStringList& arguments,
             const QString& folder = QDir::tempPath()) {
  QProcess process;
  auto env = QProcessEnvironment::systemEnvironment();
  env.insert("QT_QPA_PLATFORM", "offscreen");
  env.remove("BRIVANE_RESOURCES");
  process.setProcessEnvironment(env);
  process.setWorkingDirectory(folder);
  process.start(program, arguments);
  if (!process.waitForFinished(120000)) process.kill(), process.waitForFinished();
  return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
          process.readAllStandardOutput(),
          QString::fromStdString(own_error_lines(process.readAllStandardError().toStdString()))};
}

class Installed : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    prefix_ = new QTemporaryDir();
    installed_ = run(BRIVANE_CMAKE, {"--install", BRIVANE_BINARY_DIR, "--prefix", prefix_->path()});
  }
  static void TearDownTestSuite() { delete prefix_; }
  void SetUp() override { ASSERT_EQ(installed_.status, 0) << installed_.err.toStdString(); }

  static QString path(const QString& relative) { return prefix_->filePath(relative); }
  // The installed entry's Exec line, %F given the files.
  static std::pair<QString, QStringList> exec_line(const QStringList& files) {
    return test::exec_line(path("share/applications/org.brivane.Brivane.desktop"), files);
  }
  static QString program() { return path("bin/brivane"); }

  static QTemporaryDir* prefix_;
  static Finished installed_;
};

QTemporaryDir* Installed::prefix_ = nullptr;
Finished Installed::installed_;

TEST_F(Installed, PutsEachPartInItsXdgPlaceAndThePlacesValidate) {
  for (const char* part :
       {"bin/brivane", "share/brivane/filetypes.yaml", "share/brivane/translations/brivane_en.qm",
        "share/brivane/images/brivane_icon@2x.png", "share/brivane/icons/page_pointer_grey.png",
        "share/applications/org.brivane.Brivane.desktop",
        "share/metainfo/org.brivane.Brivane.metainfo.xml",
        "share/icons/hicolor/scalable/apps/org.brivane.Brivane.svg"})
    EXPECT_TRUE(QFile::exists(path(part))) << part;
  for (int size : {16, 24, 32, 48, 64, 128, 256})
    EXPECT_TRUE(QFile::exists(
        path(QString("share/icons/hicolor/%1x%1/apps/org.brivane.Brivane.png").arg(size))))
        << size;

  const Finished desktop =
      run("desktop-file-validate", {path("share/applications/org.brivane.Brivane.desktop")});
  EXPECT_EQ(desktop.status, 0) << desktop.out.toStdString();
  const Finished appstream =
      run("appstreamcli",
          {"validate", "--no-net", path("share/metainfo/org.brivane.Brivane.metainfo.xml")});
  EXPECT_EQ(appstream.status, 0) << appstream.out.toStdString();

  // The metainfo announces the version the program is.
  const Finished version = run(program(), {"--version"});
  EXPECT_EQ(version.status, 0);
  QFile metainfo(path("share/metainfo/org.brivane.Brivane.metainfo.xml"));
  ASSERT_TRUE(metainfo.open(QIODevice::ReadOnly));
  const QString number = version.out.trimmed().section(' ', 1);
  EXPECT_TRUE(metainfo.readAll().contains(("<release version=\"" + number + "\"").toUtf8()))
      << number.toStdString();
}

// The menu starts it without files; the file manager hands files to the running window; a file
// it cannot add is named and the hand-over fails.
TEST_F(Installed, StartsFromItsDesktopEntryAndTakesFilesHandedOver) {
  QTemporaryDir documents;
  QFile(documents.filePath("memo.docx")).open(QIODevice::WriteOnly);

  QProcess window;
  auto env = QProcessEnvironment::systemEnvironment();
  env.insert("QT_QPA_PLATFORM", "offscreen");
  env.remove("BRIVANE_RESOURCES");
  window.setProcessEnvironment(env);
  window.setWorkingDirectory(documents.path());
  const auto [from_menu, menu_arguments] = exec_line({});
  // The entry names the installed program itself: ~/.local/bin may not be on the search path.
  EXPECT_EQ(from_menu, program());
  window.start(from_menu, menu_arguments);
  ASSERT_TRUE(window.waitForStarted());
  QDBusConnectionInterface* bus = QDBusConnection::sessionBus().interface();
  ASSERT_NE(bus, nullptr);
  QDeadlineTimer up(60000);
  while (!bus->isServiceRegistered("org.brivane.Brivane") && !up.hasExpired() &&
         window.state() == QProcess::Running)
    QThread::msleep(50);
  ASSERT_TRUE(bus->isServiceRegistered("org.brivane.Brivane"))
      << window.readAllStandardError().toStdString();

  const auto [installed, with_file] = exec_line({documents.filePath("memo.docx")});
  const Finished handed = run(installed, with_file);
  EXPECT_EQ(handed.status, 0) << handed.err.toStdString();
  const Finished raised = run(installed, exec_line({}).second);
  EXPECT_EQ(raised.status, 0) << raised.err.toStdString();
  const Finished missing = run(installed, exec_line({documents.filePath("gone.docx")}).second);
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.err, "brivane: not added: " + documents.filePath("gone.docx") +
                             ": No such file or directory\n");

  window.terminate();
  if (!window.waitForFinished(30000)) window.kill(), window.waitForFinished();
}

}  // namespace
}  // namespace brivane
