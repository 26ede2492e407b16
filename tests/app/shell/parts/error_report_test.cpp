#include "app/error_report_controller.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QTemporaryDir>

#include <fstream>

#include <gtest/gtest.h>

#include "app/shell/parts/shell_test_support.h"
#include "lib/qv-managednsview/module/qv_localization_module.h"
#include "platform/foundation/bundle.h"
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
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(lines[0], "");
  EXPECT_EQ(lines[1], "Please enter a short description of the error");
  EXPECT_EQ(lines[2],
            "We respect your privacy. By sending this mail you agree to our privacy policy which "
            "you find at https://brivane.org/privacy");
  EXPECT_EQ(lines[3], "");
  EXPECT_EQ(lines[4], "Brivane version: " + Bundle::main().version());
  EXPECT_EQ(lines[5], "Operating System: " + ErrorReportController::os_version());
  EXPECT_EQ(lines[6], "");  // the body ends after the system line
  EXPECT_EQ(lines[5].find("macOS"), std::string::npos);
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

TEST(ErrorReport, WithoutAMailProgramAWarningWithOneButtonShows) {
  ErrorReportController report{MailComposer("/nonexistent")};
  bool shown = false;
  test::when_shown<QMessageBox>([&](QMessageBox* box) {
    shown = true;
    EXPECT_EQ(box->text().toStdString(), QVLocalizationModule::loc_str("report_error_warning"));
    EXPECT_EQ(box->icon(), QMessageBox::Warning);
    ASSERT_EQ(box->buttons().size(), 1);
    EXPECT_EQ(box->buttons().front()->text().toStdString(),
              QVLocalizationModule::loc_str("Continue"));
    box->buttons().front()->click();
  });
  report.run();  // returns once the warning is dismissed; nothing crashes
  EXPECT_TRUE(shown);
}

}  // namespace
}  // namespace brivane
