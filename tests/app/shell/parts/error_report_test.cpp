#include "app/error_report_controller.h"

#include <sys/stat.h>

#include <QAbstractButton>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QMessageBox>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>

#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "app/converter/conversion_log.h"
#include "app/shell/parts/shell_test_support.h"
#include "lib/qv-managednsview/module/qv_localization_module.h"
#include "platform/foundation/bundle.h"
#include "platform/office/office_settings.h"
#include "platform/system/fake_program.h"

namespace brivane {
namespace {

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
    lines.push_back(text.substr(start, end - start));
  lines.push_back(text.substr(start));
  return lines;
}

TEST(ErrorReport, BodyCarriesVersionRealSystemAndNothingElseWithoutALog) {
  ErrorReportController report;
  const auto lines = lines_of(report.mail_body());
  ASSERT_EQ(lines.size(), 9u);
  EXPECT_EQ(lines[0], "");
  EXPECT_EQ(lines[1], "Please enter a short description of the error");
  EXPECT_EQ(lines[2],
            "We respect your privacy. By sending this mail you agree to our privacy policy which "
            "you find at https://brivane.org/privacy");
  EXPECT_EQ(lines[3], "");
  EXPECT_EQ(lines[4], "Brivane version: " + Bundle::main().version());
  EXPECT_EQ(lines[5], "Operating System: " + ErrorReportController::os_version());
  EXPECT_EQ(lines[6], "LibreOffice version: " + ErrorReportController::office_version());
  EXPECT_EQ(lines[7], std::string("Qt version: ") + qVersion());
  EXPECT_EQ(lines[8], "");  // the body ends after the versions
  EXPECT_EQ(lines[5].find("macOS"), std::string::npos);
}

// The office installed here names the version it reports itself, read without starting it.
TEST(ErrorReport, NamesTheInstalledOfficesVersionAsTheOfficeDoes) {
  QProcess office;
  office.start(QString::fromStdString(OfficeSettings::default_executable()), {"--version"});
  ASSERT_TRUE(office.waitForFinished(60000));
  // "LibreOffice 7.4.7.2 40(Build:2)"
  const QStringList words = QString::fromUtf8(office.readAllStandardOutput()).split(' ');
  ASSERT_GE(words.size(), 2);
  EXPECT_EQ(ErrorReportController::office_version(), words[1].toStdString());
}

// An office elsewhere, reached through a link to its program, or one that names no version.
TEST(ErrorReport, ReadsTheVersionFromTheConfigurationBesideTheProgram) {
  QTemporaryDir dir;
  const auto write = [&](const QString& relative, const QByteArray& text) {
    QDir().mkpath(QFileInfo(dir.filePath(relative)).path());
    QFile file(dir.filePath(relative));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
  };
  const auto registry = [](const QByteArray& version, const QByteArray& suffix) {
    return "<oor:component-data><prop oor:name=\"ooSetupVersion\">\n<value>7.6</value></prop>\n"
           "<prop oor:name=\"ooSetupVersionAboutBox\">\n        <value>" +
           version + "</value>\n      </prop>\n<prop oor:name=\"ooSetupVersionAboutBoxSuffix\">" +
           suffix + "</prop></oor:component-data>";
  };
  write("office/program/soffice", "#!/bin/sh\n");
  write("office/share/registry/main.xcd", registry("7.6.2.1", "<value/>"));
  write("beta/program/soffice", "#!/bin/sh\n");
  write("beta/share/registry/main.xcd", registry("24.2.0.0", "<value>.beta1</value>"));
  write("bare/program/soffice", "#!/bin/sh\n");
  write("odd/program/soffice", "#!/bin/sh\n");
  write("odd/share/registry/main.xcd", registry("7.6<script>", "<value/>"));
  QDir().mkpath(dir.filePath("bin"));
  QFile::link(dir.filePath("office/program/soffice"), dir.filePath("bin/soffice"));
  const std::vector<std::pair<const char*, std::string>> cases{
      {"office/program/soffice", "7.6.2.1"},      {"bin/soffice", "7.6.2.1"},
      {"beta/program/soffice", "24.2.0.0.beta1"}, {"bare/program/soffice", "unknown"},
      {"odd/program/soffice", "unknown"},         {"missing/program/soffice", "unknown"},
  };
  for (const auto& [program, version] : cases)
    EXPECT_EQ(ErrorReportController::office_version(dir.filePath(program).toStdString()), version)
        << program;
}

TEST(ErrorReport, NamesTheSystemAsItsReleaseFileDoes) {
  QTemporaryDir dir;
  const std::string file = dir.path().toStdString() + "/os-release";
  std::ofstream(file)
      << "PRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\nNAME=\"Debian GNU/Linux\"\n"
         "VERSION_ID=\"12\"\n";
  EXPECT_EQ(ErrorReportController::os_version(file), "Debian GNU/Linux 12");
  EXPECT_EQ(ErrorReportController::os_version(dir.path().toStdString() + "/missing"), "Linux");
}

TEST(ErrorReport, OpensTheMailProgramWithRecipientSubjectAndBody) {
  test::FakePrograms programs;
  programs.add("xdg-email");
  ErrorReportController report{MailComposer(programs.folder())};
  report.run();
  const auto args = programs.arguments("xdg-email");
  ASSERT_EQ(args.size(), 6u);
  EXPECT_EQ(args[2], "Brivane Error Report");
  EXPECT_EQ(args[4], report.mail_body());
  EXPECT_EQ(args[5], "support@brivane.org");
}

// The reports folder lives in the user's cache; each test gets a cache of its own.
class TemporaryCache {
 public:
  TemporaryCache() : previous_(qgetenv("XDG_CACHE_HOME")) {
    qputenv("XDG_CACHE_HOME", dir_.path().toLocal8Bit());
  }
  ~TemporaryCache() { qputenv("XDG_CACHE_HOME", previous_); }

 private:
  QTemporaryDir dir_;
  QByteArray previous_;
};

std::string contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The only report in the reports folder.
std::string kept_report() {
  const QDir folder(QString::fromStdString(ErrorReportController::reports_folder()));
  const QStringList files = folder.entryList(QDir::Files);
  return files.size() == 1 ? folder.filePath(files.front()).toStdString() : "";
}

// Without a mail program the report is still kept, so the user learns which documents failed;
// the warning names the file.
TEST(ErrorReport, WithoutAMailProgramAWarningWithOneButtonShows) {
  TemporaryCache cache;
  ErrorReportController report{MailComposer("/nonexistent")};
  auto log = std::make_shared<ConversionLog>();
  log->add_failed_job("\"/home/me/a.pages\" -> \"/home/me/a.docx\": the disk is full");
  report.set_logger(log);
  bool shown = false;
  test::when_shown<QMessageBox>([&](QMessageBox* box) {
    shown = true;
    EXPECT_EQ(box->text().toStdString(), QVLocalizationModule::loc_str("report_error_warning"));
    EXPECT_EQ(box->informativeText().toStdString(),
              QVLocalizationModule::loc_str("report_error_kept %@", kept_report()));
    EXPECT_EQ(box->icon(), QMessageBox::Warning);
    ASSERT_EQ(box->buttons().size(), 1);
    EXPECT_EQ(box->buttons().front()->text().toStdString(),
              QVLocalizationModule::loc_str("Continue"));
    box->buttons().front()->click();
  });
  report.run();  // returns once the warning is dismissed; nothing crashes
  EXPECT_TRUE(shown);
  EXPECT_EQ(contents(kept_report()), report.mail_body());
}

bool is_utf8(const std::string& text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())).toUtf8() ==
         QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

// A run over a few thousand files: its log is far longer than the system lets a program be handed.
TEST(ErrorReport, ALogTooLongForOneMessageIsCutInTheMiddleAndAttachedWhole) {
  TemporaryCache cache;
  auto log = std::make_shared<ConversionLog>();
  for (int i = 0; i < 6000; ++i)
    log->add_failed_job("\"/home/me/Dokumente/Straße " + std::to_string(i) +
                        ".pages\" -> \"/home/me/out/Straße.docx\": the disk is full");
  test::FakePrograms programs;
  programs.add("xdg-email");
  ErrorReportController report{MailComposer(programs.folder())};
  report.set_logger(log);
  const std::string whole = report.mail_body();
  ASSERT_GT(MailComposer::encoded_length(whole), 4 * MailComposer::longest_body);

  report.run();
  const auto args = programs.arguments("xdg-email");
  ASSERT_EQ(args.size(), 8u);
  ASSERT_EQ(args[5], "--attach");
  const std::string& body = args[4];
  const std::string& saved = args[6];
  EXPECT_LE(MailComposer::encoded_length(body), MailComposer::longest_body);
  EXPECT_GT(MailComposer::encoded_length(body), MailComposer::longest_body * 9 / 10);
  EXPECT_TRUE(is_utf8(body));
  // The beginning (description request, versions, the log's first lines) and the end stay.
  const std::string head = whole.substr(0, whole.find("Straße 100.pages"));
  EXPECT_EQ(body.substr(0, head.size()), head);
  const std::string tail = whole.substr(whole.rfind('\n', whole.find("Straße 5990.pages")));
  EXPECT_EQ(body.substr(body.size() - tail.size()), tail);
  EXPECT_NE(body.find("its middle is left out here. The whole report is attached and kept in " +
                      saved + "."),
            std::string::npos);

  // The whole report is kept, for the user's eyes only.
  EXPECT_EQ(saved.rfind(ErrorReportController::reports_folder() + "/", 0), 0u);
  EXPECT_EQ(contents(saved), whole);
  struct stat file {
  }, folder{};
  ASSERT_EQ(::stat(saved.c_str(), &file), 0);
  ASSERT_EQ(::stat(ErrorReportController::reports_folder().c_str(), &folder), 0);
  EXPECT_EQ(file.st_mode & 0777, 0600u);
  EXPECT_EQ(folder.st_mode & 0777, 0700u);
}

// The desktop's mailto: handler (gio) carries no attachment: the body does not claim one.
TEST(ErrorReport, ThroughTheMailtoHandlerALongReportIsKeptNotAttached) {
  TemporaryCache cache;
  auto log = std::make_shared<ConversionLog>();
  for (int i = 0; i < 6000; ++i)
    log->add_failed_job("\"/home/me/" + std::to_string(i) + ".pages\": the disk is full");
  test::FakePrograms programs;
  programs.add("gio");
  ErrorReportController report{MailComposer(programs.folder())};
  report.set_logger(log);
  report.run();
  const auto args = programs.arguments("gio");
  ASSERT_EQ(args.size(), 2u);
  const std::string mail =
      QUrl::fromPercentEncoding(QByteArray::fromStdString(args[1])).toStdString();
  EXPECT_NE(mail.find("The whole report is kept in " + kept_report() + "."), std::string::npos);
  EXPECT_EQ(mail.find("attached"), std::string::npos);
  EXPECT_EQ(contents(kept_report()), report.mail_body());
}

TEST(ErrorReport, AShortenedBodyNeverSplitsACharacterEvenWithoutLineBreaks) {
  std::string line;
  while (line.size() < 3 * MailComposer::longest_body) line += "é€x";
  for (const std::string& saved : {std::string(), std::string("/home/me/report.txt")}) {
    const std::string body = ErrorReportController::shortened_body("\nintro\n" + line, saved, true);
    EXPECT_LE(MailComposer::encoded_length(body), MailComposer::longest_body);
    EXPECT_TRUE(is_utf8(body));
    EXPECT_EQ(body.rfind("\nintro\n", 0), 0u);
    EXPECT_EQ(body.substr(body.size() - 6), "é€x");
    EXPECT_EQ(body.find("kept in") != std::string::npos, !saved.empty());
  }
  EXPECT_EQ(ErrorReportController::shortened_body("short", "x", true), "short");
}

TEST(ErrorReport, OnlyTheNewestReportsAreKept) {
  TemporaryCache cache;
  std::vector<std::string> saved;
  for (int i = 0; i < ErrorReportController::kept_reports + 3; ++i)
    saved.push_back(ErrorReportController::save_report("report " + std::to_string(i)));
  const QStringList left =
      QDir(QString::fromStdString(ErrorReportController::reports_folder())).entryList(QDir::Files);
  EXPECT_EQ(left.size(), ErrorReportController::kept_reports);
  for (std::size_t i = 0; i < saved.size(); ++i) {
    const bool newest = i >= saved.size() - ErrorReportController::kept_reports;
    EXPECT_EQ(QFile::exists(QString::fromStdString(saved[i])), newest) << saved[i];
  }
  EXPECT_EQ(contents(saved.back()), "report " + std::to_string(saved.size() - 1));
}

// xdg-email starts even where no mail program stands behind it, and then ends with a failure.
TEST(ErrorReport, AMailProgramThatFailsBringsTheWarningLater) {
  TemporaryCache cache;
  test::FakePrograms programs;
  programs.add("xdg-email", 3);
  bool shown = false;
  {
    ErrorReportController report{MailComposer(programs.folder())};
    report.run();  // returns at once; the report controller is gone before the composer ends
  }
  test::when_shown<QMessageBox>([&](QMessageBox* box) {
    shown = true;
    EXPECT_EQ(box->text().toStdString(), QVLocalizationModule::loc_str("report_error_warning"));
    EXPECT_EQ(box->informativeText().toStdString(),
              QVLocalizationModule::loc_str("report_error_kept %@", kept_report()));
    box->buttons().front()->click();
  });
  QElapsedTimer clock;
  clock.start();
  while (!shown && clock.elapsed() < 10000) QApplication::processEvents(QEventLoop::AllEvents, 20);
  EXPECT_TRUE(shown);
}

}  // namespace
}  // namespace brivane
