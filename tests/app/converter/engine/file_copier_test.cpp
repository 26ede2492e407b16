#include "app/converter/file_copier.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/converter/job_records.h"
#include "support/temp_dir.h"
#include "support/unprivileged.h"

using namespace brivane;
using brivane::testing::read_file;
using brivane::testing::run_unprivileged;
using brivane::testing::TempDir;

namespace {

std::vector<std::string> names_in(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(folder))
    names.push_back(e.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace

TEST(FileCopier, CopiesInOrderWhateverTheNamesHold) {
  TempDir tmp;
  tmp.mkdir("out");
  // Every name the file system accepts, up to the longest.
  const std::string names[] = {"plain.txt", "with space.txt",     "say \"hi\".txt",
                               "it's.txt",  "$HOME;rm -rf x.txt", "Résumé ñ.txt",
                               "-n",        "caf\xE9 .txt",       std::string(251, 'l') + ".txt"};
  FileCopier copier;
  std::vector<std::string> steps;
  int completed = 0;
  copier.set_step_complete_block([&](const std::string& src) { steps.push_back(src); });
  copier.set_process_complete_block([&] { ++completed; });
  for (const auto& name : names) {
    tmp.write("in/" + name, "content of " + name);
    copier.add_file(jobs::make_copy_job(tmp / ("in/" + name), tmp / ("out/" + name)));
  }
  ::chmod((tmp / "in/plain.txt").c_str(), 0750);
  EXPECT_EQ(copier.count(), std::size(names));
  copier.run();
  for (const auto& name : names)
    EXPECT_EQ(read_file(tmp / ("out/" + name)), "content of " + name) << name;
  ASSERT_EQ(steps.size(), std::size(names));
  EXPECT_EQ(steps[2], tmp / "in/say \"hi\".txt");
  EXPECT_EQ(completed, 1);
  EXPECT_TRUE(copier.failures().empty());
  struct stat st;
  ASSERT_EQ(::stat((tmp / "out/plain.txt").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0750u);
  // No staging file is left behind.
  EXPECT_EQ(names_in(tmp / "out").size(), std::size(names));
}

TEST(FileCopier, NeverReplacesATargetAndLeavesTheSourceItselfAlone) {
  TempDir tmp;
  tmp.write("in/a.txt", "new");
  tmp.write("out/a.txt", "old");
  tmp.write("in/late.txt", "new");
  tmp.write("in/Late.pages/Index.zip", "new");
  tmp.write("in/same.txt", "keep me");
  std::filesystem::create_symlink(tmp / "in", tmp / "alias");
  FileCopier copier;
  copier.add_file(jobs::make_copy_job(tmp / "in/a.txt", tmp / "out/a.txt"));
  copier.add_file(jobs::make_copy_job(tmp / "in/same.txt", tmp / "in/same.txt"));
  copier.add_file(jobs::make_copy_job(tmp / "in/same.txt", tmp / "alias/same.txt"));
  copier.add_file(jobs::make_copy_job(tmp / "in/late.txt", tmp / "out/late.txt"));
  copier.add_file(jobs::make_copy_job(tmp / "in/Late.pages", tmp / "out/Late.pages"));
  // Targets that appear after planning, while the copies run, stay as they are.
  copier.set_step_complete_block([&](const std::string& src) {
    if (src == tmp / "in/a.txt") {
      tmp.write("out/late.txt", "theirs");
      tmp.write("out/Late.pages/Index.zip", "theirs");
    }
  });
  ::testing::internal::CaptureStderr();
  copier.run();
  ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(read_file(tmp / "out/a.txt"), "old");
  EXPECT_EQ(read_file(tmp / "out/late.txt"), "theirs");
  EXPECT_EQ(read_file(tmp / "out/Late.pages/Index.zip"), "theirs");
  EXPECT_EQ(read_file(tmp / "in/same.txt"), "keep me");
  std::vector<std::string> failed;
  for (const auto& failure : copier.failures()) {
    EXPECT_EQ(failure->get(Symbol("reason")), Value("target exists"));
    failed.push_back(failure->get(Symbol("trg_path")).as_text());
  }
  EXPECT_EQ(failed, (std::vector<std::string>{tmp / "out/a.txt", tmp / "out/late.txt",
                                              tmp / "out/Late.pages"}));
  EXPECT_EQ(names_in(tmp / "out"), (std::vector<std::string>{"Late.pages", "a.txt", "late.txt"}));
}

TEST(FileCopier, CopiesAPackageDocumentWhole) {
  TempDir tmp;
  tmp.write("in/Report.pages/Index.zip", "zip");
  tmp.write("in/Report.pages/Data/image.png", "png");
  tmp.mkdir("out");
  FileCopier copier;
  copier.add_file(jobs::make_copy_job(tmp / "in/Report.pages", tmp / "out/Report.pages"));
  copier.run();
  EXPECT_TRUE(copier.failures().empty());
  EXPECT_EQ(read_file(tmp / "out/Report.pages/Index.zip"), "zip");
  EXPECT_EQ(read_file(tmp / "out/Report.pages/Data/image.png"), "png");
  EXPECT_EQ(names_in(tmp / "out"), std::vector<std::string>{"Report.pages"});
}

TEST(FileCopier, AFailedCopyIsReportedAndTheNextJobStillRuns) {
  TempDir tmp;
  tmp.write("in/ok.txt", "ok");
  tmp.mkdir("out");
  tmp.mkdir("locked");
  ::chmod((tmp / "locked").c_str(), 0500);
  run_unprivileged(tmp.path(), [&] {
    FileCopier copier;
    std::vector<std::string> steps;
    copier.set_step_complete_block([&](const std::string& src) { steps.push_back(src); });
    copier.add_file(jobs::make_copy_job(tmp / "in/missing.txt", tmp / "out/missing.txt"));
    copier.add_file(jobs::make_copy_job(tmp / "in/ok.txt", tmp / "nofolder/ok.txt"));
    copier.add_file(jobs::make_copy_job(tmp / "in/ok.txt", tmp / "locked/ok.txt"));
    copier.add_file(jobs::make_copy_job(tmp / "in/ok.txt", tmp / "out/ok.txt"));
    ::testing::internal::CaptureStderr();
    copier.run();
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(steps.size(), 4u);
    EXPECT_EQ(read_file(tmp / "out/ok.txt"), "ok");
    ASSERT_EQ(copier.failures().size(), 3u);
    const Record& missing = *copier.failures()[0];
    EXPECT_EQ(missing.get(Symbol("src_path")), Value(tmp / "in/missing.txt"));
    EXPECT_EQ(missing.get(Symbol("trg_path")), Value(tmp / "out/missing.txt"));
    EXPECT_EQ(missing.get(Symbol("reason")), Value("No such file or directory"));
    EXPECT_NE(err.find("could not copy \"" + tmp / "in/missing.txt\" to \"" +
                       tmp / "out/missing.txt\": No such file or directory"),
              std::string::npos);
    EXPECT_EQ(copier.failures()[2]->get(Symbol("reason")), Value("Permission denied"));
    EXPECT_TRUE(std::filesystem::is_empty(tmp / "locked"));
    EXPECT_EQ(names_in(tmp / "out"), std::vector<std::string>{"ok.txt"});
  });
}

TEST(FileCopier, RefusesAJobWithoutTarget) {
  FileCopier copier;
  auto job =
      make_record({{Symbol("src_path"), "/in/a \"#{x}\".txt"}, {Symbol("trg_path"), Value()}});
  try {
    copier.add_file(job);
    FAIL() << "no error";
  } catch (const Error& e) {
    EXPECT_STREQ(e.what(),
                 "FileCopier received nil value for :trg_path in {:src_path=>\"/in/a "
                 "\\\"#{x}\\\".txt\", :trg_path=>nil}");
  }
  EXPECT_THROW(copier.add_file(make_record({{Symbol("src_path"), "/a"}})), Error);
  EXPECT_EQ(copier.count(), 0u);
  int completed = 0;
  copier.set_process_complete_block([&] { ++completed; });
  copier.run();
  EXPECT_EQ(completed, 1);
}
