// What a user gets from `cmake --install`: the program and its resources in a prefix of their
// own, started the way the desktop starts it, from a folder far from the build tree.
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QSet>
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
    installed_ = install(prefix_->path());
  }
  // What `make install` installs, into the prefix. The build's install_manifest.txt keeps naming
  // what the user installed (make uninstall reads it): naming the component (all the rules are in
  // the default one) writes this install's list to install_manifest_Unspecified.txt instead.
  static Finished install(const QString& prefix) {
    return run(BRIVANE_CMAKE,
               {"--install", BRIVANE_BINARY_DIR, "--prefix", prefix, "--component", "Unspecified"});
  }
  static QString manifest() { return BRIVANE_BINARY_DIR "/install_manifest_Unspecified.txt"; }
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

// Every file under the folder, by its path relative to it.
QSet<QString> files_under(const QString& folder) {
  QSet<QString> files;
  QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
  while (it.hasNext()) files << QDir(folder).relativeFilePath(it.next());
  return files;
}

// make uninstall takes away exactly what the install put, by the install's own list, and leaves
// the desktop's caches as if Brivane had never been there; another program's entry stays.
TEST_F(Installed, UninstallRemovesExactlyWhatTheInstallPut) {
  for (const bool alone : {true, false}) {
    SCOPED_TRACE(alone ? "a prefix of its own" : "a prefix shared with another program");
    QTemporaryDir prefix;
    const QString other = prefix.filePath("share/applications/other.desktop");
    if (!alone) {
      ASSERT_TRUE(QDir().mkpath(prefix.filePath("share/applications")));
      QFile entry(other);
      ASSERT_TRUE(entry.open(QIODevice::WriteOnly));
      entry.write(
          "[Desktop Entry]\nType=Application\nName=Other\nExec=other %F\n"
          "MimeType=text/x-other;\n");
    }
    const QSet<QString> before = files_under(prefix.path());
    const Finished installed = install(prefix.path());
    ASSERT_EQ(installed.status, 0) << installed.err.toStdString();

    // The list names every file the install put, the desktop entry included; only the cache
    // the desktop's tool rebuilt is not Brivane's.
    QFile list(manifest());
    ASSERT_TRUE(list.open(QIODevice::ReadOnly));
    QSet<QString> listed;
    for (const QByteArray& line : list.readAll().split('\n'))
      if (!line.isEmpty()) listed << QDir(prefix.path()).relativeFilePath(QString::fromUtf8(line));
    EXPECT_TRUE(listed.contains("share/applications/org.brivane.Brivane.desktop"));
    EXPECT_EQ(
        files_under(prefix.path()) - before - QSet<QString>{"share/applications/mimeinfo.cache"},
        listed);

    const Finished removed =
        run("make", {"-C", BRIVANE_SOURCE_DIR, "uninstall", "MANIFEST=" + manifest()});
    ASSERT_EQ(removed.status, 0) << removed.out.toStdString() << removed.err.toStdString();
    if (alone) {
      EXPECT_TRUE(
          QDir(prefix.path())
              .isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
          << QStringList(files_under(prefix.path()).values()).join(' ').toStdString();
    } else {
      EXPECT_EQ(files_under(prefix.path()), (QSet<QString>{"share/applications/other.desktop",
                                                           "share/applications/mimeinfo.cache"}));
      QFile cache(prefix.filePath("share/applications/mimeinfo.cache"));
      ASSERT_TRUE(cache.open(QIODevice::ReadOnly));
      const QByteArray known = cache.readAll();
      EXPECT_TRUE(known.contains("text/x-other=other.desktop;"));
      EXPECT_FALSE(known.contains("org.brivane.Brivane.desktop"));
    }
  }
}

}  // namespace
}  // namespace brivane
