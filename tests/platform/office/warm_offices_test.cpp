// Offices started ahead of a run: they warm up on threads of their own, serve every script of the
// run and the next run, and leave nothing however they end.

#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>

#include "office_test_support.h"
#include "platform/office/office_environment.h"
#include "platform/office/office_script_executor.h"
#include "platform/office/office_session.h"
#include "platform/office/office_warm_up.h"
#include "platform/office/process/process_group.h"
#include "script_text.h"

namespace brivane {
namespace {

namespace fs = std::filesystem;
using testing::describe;
using testing::document_lines;
using testing::eventually;
using testing::OfficeSandbox;
using testing::tell_block;

// The libraries a running process has loaded, as its memory map names them.
std::string mapped_files(int process) {
  std::ifstream maps("/proc/" + std::to_string(process) + "/maps");
  return {std::istreambuf_iterator<char>(maps), std::istreambuf_iterator<char>()};
}

bool no_office_left(const OfficeSandbox& box) {
  return testing::processes_mentioning(box.temp_folder()).empty() &&
         fs::is_empty(box.temp_folder());
}

TEST(WarmOffices, AFreshOfficeLoadsTheBuiltInDocumentOfEachFamilyAndKeepsNoneOfThem) {
  OfficeSandbox box;
  OfficeEnvironment environment(box.settings());
  {
    OfficeSession office(environment, environment.settings().executable);
    EXPECT_EQ(warm_up_office(office), 6u);
    EXPECT_EQ(office.documents_open(), 0u);
    // What a user's first document would otherwise load: the language-tag data's library and
    // the Office filters.
    const auto loaded = mapped_files(environment.office_process_group());
    EXPECT_NE(loaded.find("liblangtag"), std::string::npos);
    EXPECT_NE(loaded.find("libooxlo"), std::string::npos);
    // A document waiting for the office ends the warm-up before its next step.
    EXPECT_EQ(warm_up_office(office, [] { return false; }), 0u);
    int steps = 0;
    EXPECT_EQ(warm_up_office(office, [&] { return steps++ < 2; }), 1u);
    EXPECT_EQ(office.documents_open(), 0u);
    EXPECT_TRUE(office.is_usable());
    EXPECT_TRUE(fs::is_empty(office.staging_folder()));
  }
  box.expect_nothing_left_behind();
}

// Two scripts of one run (two applications) and a second run: the offices started ahead do
// all of it, no office starts again.
TEST(WarmOffices, OfficesStartedAheadServeEveryScriptOfTheRunAndTheNextRun) {
  OfficeSandbox box;
  auto settings = box.settings();
  settings.offices = 2;
  OfficeScriptExecutor executor(settings);
  executor.set_keeps_offices(true);
  executor.start_offices_ahead(5);
  ASSERT_TRUE(eventually([&] { return executor.offices_ready() == 2; }, std::chrono::seconds(120)));
  EXPECT_EQ(executor.offices_starting(), 0u);
  EXPECT_EQ(executor.offices_started(), 2u);

  const auto documents = [&](const std::string& sample, const std::string& stem, int count) {
    std::string body;
    for (int i = 0; i < count; ++i) {
      body +=
          document_lines(box.sample(sample), {{box.out(stem + std::to_string(i) + ".pdf"), "PDF"}});
    }
    return body;
  };
  const std::vector<std::string> runs{
      tell_block("Pages.app", documents("office/memo.docx", "memo", 3)),
      tell_block("Numbers.app", documents("office/budget.xlsx", "budget", 2)),
      tell_block("Keynote.app", documents("office/deck.pptx", "deck", 2))};
  for (const auto& script : runs) {
    const auto errors = executor.run(script);
    EXPECT_TRUE(errors.empty()) << describe(errors);
  }
  EXPECT_EQ(testing::file_names_in(box.out("")).size(), 7u);
  EXPECT_EQ(executor.offices_started(), 2u);
  EXPECT_EQ(executor.offices_ready(), 2u);
  executor.end_offices();
  EXPECT_EQ(executor.offices_ready(), 0u);
  box.expect_nothing_left_behind();
}

// Ending while the offices still start (the window closes right after Go): each start stops where
// it is, at once.
TEST(WarmOffices, OfficesStillStartingEndAtOnceAndLeaveNothing) {
  OfficeSandbox box;
  auto settings = box.settings();
  settings.offices = 3;
  OfficeScriptExecutor executor(settings);
  executor.set_keeps_offices(true);
  executor.start_offices_ahead(3);
  ASSERT_TRUE(eventually(
      [&] {
        return testing::processes_mentioning(box.temp_folder()).size() >= 3 &&
               executor.offices_starting() == 3;
      },
      std::chrono::seconds(60)));
  const auto began = std::chrono::steady_clock::now();
  executor.end_offices();
  EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::seconds(1));
  EXPECT_EQ(executor.offices_ready() + executor.offices_starting(), 0u);
  EXPECT_TRUE(no_office_left(box));
  box.expect_nothing_left_behind();
}

// A process killed with offices started ahead and waiting: their watchdogs end them.
TEST(WarmOffices, OfficesStartedAheadEndWithTheProcessKilledWhileTheyWait) {
  OfficeSandbox box;
  ProcessGroup holder(
      {std::string(BRIVANE_BINARY_DIR) + "/tests/platform/office/warm_offices_holder",
       box.settings().cache_folder, box.temp_folder(), box.dir() / "ready"},
      {.working_folder = {},
       .output_path = box.dir() / "holder.log",
       .search_path = false,
       .temp_folder = box.temp_folder(),
       .variables = {}});
  ASSERT_TRUE(
      eventually([&] { return fs::exists(box.dir() / "ready"); }, std::chrono::seconds(120)))
      << testing::read_file(box.dir() / "holder.log");
  EXPECT_EQ(testing::read_file(box.dir() / "ready"), "2");
  EXPECT_GE(testing::processes_mentioning(box.temp_folder()).size(), 2u);
  kill(holder.id(), SIGKILL);
  ASSERT_TRUE(holder.wait(std::chrono::seconds(30), {}));
  EXPECT_TRUE(eventually([&] { return no_office_left(box); }, std::chrono::seconds(30)));
  box.expect_nothing_left_behind({holder.id()});
}

}  // namespace
}  // namespace brivane
