// The parts of the office layer that need no office.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "office_test_support.h"
#include "platform/office/document_kind.h"
#include "platform/office/export_format.h"
#include "platform/office/file_url.h"
#include "platform/office/office_application_registry.h"
#include "platform/office/process_group.h"
#include "platform/office/staged_output.h"
#include "platform/script/script_error_number.h"
#include "platform/script/script_failure.h"
#include "support/temp_dir.h"

namespace brivane {
namespace {

using testing::TempDir;
using F = ApplicationFamily;

std::int64_t failure_number(const std::function<void()>& work) {
  try {
    work();
  } catch (const ScriptFailure& failure) {
    return failure.number();
  }
  return 0;
}

TEST(DocumentKind, ForcesTheFilterOfTheKindGivenByTheExtension) {
  struct Case {
    std::string path;
    F family;
    std::string filter;
    bool is_iwork;
  };
  const std::vector<Case> cases{
      {"/a/b.pages", F::word_processing, "Apple Pages", true},
      {"/a/b.PAGES/", F::word_processing, "Apple Pages", true},
      {"/a/b.numbers", F::spreadsheet, "Apple Numbers", true},
      {"/a/b.key", F::presentation, "Apple Keynote", true},
      {"/a/b.docx", F::word_processing, "MS Word 2007 XML", false},
      {"/a/b.rtf", F::word_processing, "Rich Text Format", false},
      {"/a/b.xlsx", F::spreadsheet, "Calc MS Excel 2007 XML", false},
      {"/a.b/c.Pptx", F::presentation, "Impress MS PowerPoint 2007 XML", false},
  };
  for (const auto& c : cases) {
    const auto kind = DocumentKind::for_path(c.path);
    ASSERT_TRUE(kind) << c.path;
    EXPECT_EQ(kind->family, c.family) << c.path;
    EXPECT_EQ(kind->import_filter, c.filter) << c.path;
    EXPECT_EQ(kind->is_iwork, c.is_iwork) << c.path;
  }
  for (const std::string path : {"/a/b.txt", "/a/b", "/a/.pages", "/a.pages/b"}) {
    EXPECT_FALSE(DocumentKind::for_path(path)) << path;
  }
}

TEST(ExportFormat, MapsTheWordsOfEachFamilyAndNoOther) {
  EXPECT_EQ(ExportFormat::filter_for(F::word_processing, "Microsoft Word"), "MS Word 2007 XML");
  EXPECT_EQ(ExportFormat::filter_for(F::word_processing, "pdf"), "writer_pdf_Export");
  EXPECT_EQ(ExportFormat::filter_for(F::spreadsheet, "Microsoft Excel"), "Calc MS Excel 2007 XML");
  EXPECT_EQ(ExportFormat::filter_for(F::spreadsheet, "PDF"), "calc_pdf_Export");
  EXPECT_EQ(ExportFormat::filter_for(F::presentation, "microsoft powerpoint"),
            "Impress MS PowerPoint 2007 XML");
  EXPECT_EQ(ExportFormat::filter_for(F::presentation, "PDF"), "impress_pdf_Export");
  EXPECT_FALSE(ExportFormat::filter_for(F::word_processing, "Microsoft Excel"));
  EXPECT_FALSE(ExportFormat::filter_for(F::spreadsheet, "Microsoft PowerPoint"));
  EXPECT_FALSE(ExportFormat::filter_for(F::presentation, ""));
  EXPECT_TRUE(ExportFormat::is_known("Microsoft Excel"));
  EXPECT_FALSE(ExportFormat::is_known("Microsoft Paint"));
}

TEST(FileUrl, EncodesEveryByteThatCouldChangeThePath) {
  EXPECT_EQ(file_url("/a/b-c_d.e~f/G1.pages"), "file:///a/b-c_d.e~f/G1.pages");
  EXPECT_EQ(file_url("/a b/#1?%x\"q\\"), "file:///a%20b/%231%3F%25x%22q%5C");
  EXPECT_EQ(file_url("/\xC3\xBC\n\t"), "file:///%C3%BC%0A%09");
}

TEST(StagedOutput, RefusesAMissingFolderAnExistingTargetAndAnUnwritableFolder) {
  TempDir dir;
  EXPECT_EQ(failure_number([&] { StagedOutput(dir / "missing/out.pdf"); }),
            script_error_file_not_found);
  EXPECT_EQ(failure_number([&] { StagedOutput(dir.write("not-a-folder") + "/out.pdf"); }),
            script_error_file_not_found);
  const auto existing = dir.write("taken.pdf", "keep me");
  EXPECT_EQ(failure_number([&] { StagedOutput output(existing); }), script_error_file_exists);
  EXPECT_EQ(testing::read_file(existing), "keep me");
  // A dangling link is a taken name as well: writing through it would create its target.
  std::filesystem::create_symlink(dir / "nowhere", dir / "link.pdf");
  EXPECT_EQ(failure_number([&] { StagedOutput output(dir / "link.pdf"); }),
            script_error_file_exists);
  EXPECT_FALSE(std::filesystem::exists(dir / "nowhere"));

  // Permissions do not bind root; sysfs refuses new files to anyone.
  std::string locked = geteuid() == 0 ? "/sys/kernel" : dir.mkdir("locked");
  if (geteuid() != 0) chmod(locked.c_str(), 0555);
  if (std::filesystem::is_directory(locked)) {
    EXPECT_EQ(failure_number([&] { StagedOutput output(locked + "/out.pdf"); }),
              script_error_access_denied);
  }
  EXPECT_TRUE(testing::staging_files_below(dir.path()).empty());
}

TEST(StagedOutput, RenamesACompleteFileIntoPlaceAndNeverReplacesAnything) {
  TempDir dir;
  {
    StagedOutput output(dir / "a.pdf");
    EXPECT_EQ(std::filesystem::path(output.staging_path()).parent_path(), dir.path());
    std::ofstream(output.staging_path()) << "%PDF-";
    output.commit();
  }
  EXPECT_EQ(testing::read_file(dir / "a.pdf"), "%PDF-");
  const auto mode = std::filesystem::status(dir / "a.pdf").permissions();
  const mode_t mask = umask(0);
  umask(mask);
  EXPECT_EQ(static_cast<mode_t>(mode), 0666 & ~mask);

  {
    StagedOutput output(dir / "b.pdf");
    EXPECT_EQ(failure_number([&] { output.commit(); }), script_error_command_failed);
  }
  EXPECT_FALSE(std::filesystem::exists(dir / "b.pdf"));
  {
    StagedOutput output(dir / "c.pdf");
    std::ofstream(output.staging_path()) << "new";
    dir.write("c.pdf", "appeared meanwhile");
    EXPECT_EQ(failure_number([&] { output.commit(); }), script_error_file_exists);
  }
  EXPECT_EQ(testing::read_file(dir / "c.pdf"), "appeared meanwhile");
  {
    StagedOutput abandoned(dir / "d.pdf");
    std::ofstream(abandoned.staging_path()) << "half";
  }
  EXPECT_FALSE(std::filesystem::exists(dir / "d.pdf"));
  EXPECT_TRUE(testing::staging_files_below(dir.path()).empty());
}

TEST(OfficeApplicationRegistry, RunsOnlyOfficePrograms) {
  OfficeEnvironment environment{OfficeSettings{}};
  OfficeApplicationRegistry registry(environment);
  EXPECT_EQ(failure_number([&] { registry.application_for("TextEdit.app"); }),
            script_error_application_not_found);
  EXPECT_EQ(failure_number([&] { registry.application_for("/bin/sh"); }),
            script_error_application_not_found);
  EXPECT_EQ(failure_number([&] { registry.application_for("/no/such/soffice"); }),
            script_error_application_not_found);
  EXPECT_EQ(registry.application_for("/Applications/iWork '09/Numbers.app")->name(), "Numbers");
  EXPECT_TRUE(
      OfficeApplicationRegistry::is_office_executable(OfficeSettings::default_executable()));
  TempDir dir;
  const auto fake = dir.write("soffice", "#!/bin/sh\n");
  EXPECT_FALSE(OfficeApplicationRegistry::is_office_executable(fake));  // not executable
  chmod(fake.c_str(), 0755);
  EXPECT_TRUE(OfficeApplicationRegistry::is_office_executable(fake));
}

TEST(ProcessGroup, KillEndsEveryMemberOfTheGroup) {
  ProcessGroup group({"/bin/sh", "-c", "sleep 300 & sleep 300 & wait"}, {});
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (ProcessGroup::members(group.id()).size() < 3 &&
         std::chrono::steady_clock::now() < deadline) {
    usleep(10000);
  }
  EXPECT_EQ(ProcessGroup::members(group.id()).size(), 3u);
  EXPECT_GT(group.resident_bytes(), 0u);
  group.kill();
  EXPECT_TRUE(ProcessGroup::members(group.id()).empty());
  EXPECT_FALSE(group.is_running());
  EXPECT_EQ(group.exit_status(), 128 + SIGKILL);
}

}  // namespace
}  // namespace brivane
