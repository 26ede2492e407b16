// Offices started ahead of a run: those the run will start (its programs, as many as one
// application shares out), warmed up on threads of their own, serving every script of the run
// and the next run, ending at once however they end and leaving nothing.

#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "office_test_support.h"
#include "platform/office/office_environment.h"
#include "platform/office/office_script_executor.h"
#include "platform/office/office_session.h"
#include "platform/office/office_warm_up.h"
#include "platform/office/process/process_group.h"
#include "script_text.h"
#include "support/another_office_program.h"
#include "support/office_stand_in.h"

namespace brivane {
namespace {

namespace fs = std::filesystem;
using testing::describe;
using testing::document_lines;
using testing::eventually;
using testing::OfficeSandbox;
using testing::StandIn;
using testing::tell_block;

bool no_office_left(const OfficeSandbox& box) {
  return testing::processes_mentioning(box.temp_folder()).empty() &&
         fs::is_empty(box.temp_folder());
}

// Another path to the settings' own office program: a link to it.
std::string link_to_the_office(const OfficeSandbox& box) {
  const auto path = box.dir().mkdir("link") + "/soffice";
  fs::create_symlink(fs::canonical(OfficeSettings::default_executable()), path);
  return path;
}

TEST(WarmOffices, AFreshOfficeLoadsTheBuiltInDocumentOfEachFamilyAndKeepsNoneOfThem) {
  OfficeSandbox box;
  OfficeEnvironment environment(box.settings());
  {
    OfficeSession office(environment, environment.settings().executable);
    EXPECT_EQ(warm_up_office(office), 6u);
    EXPECT_EQ(office.documents_open(), 0u);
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

// What a run starts follows the rules its blocks follow: an application's block shares its
// documents out over the settings' offices, no more than it has documents, on the program the
// application names; the blocks run one after another, so a program needs as many offices as
// its largest block.
TEST(WarmOffices, ARunStartsTheOfficesOfItsProgramsAsManyAsItsLargestBlockSharesOut) {
  OfficeSandbox box;
  auto settings = box.settings();
  settings.offices = 3;
  settings.executable = "/opt/office/program/soffice";  // families only: never checked
  OfficeScriptExecutor executor(settings);
  const auto own = settings.executable;
  const auto other = testing::another_office_program(box.dir().mkdir("other-office"));
  const auto installed = fs::canonical(OfficeSettings::default_executable()).string();
  const auto link = link_to_the_office(box);
  struct Case {
    const char* name;
    std::vector<ApplicationDocuments> applications;
    std::vector<ProgramOffices> offices;
  };
  const std::vector<Case> cases{
      {"three applications, a document each",
       {{"Pages.app", 1}, {"Numbers.app", 1}, {"Keynote.app", 1}},
       {{own, 1}}},
      {"three applications, the largest first",
       {{"Pages.app", 3}, {"Numbers.app", 2}, {"Keynote.app", 1}},
       {{own, 3}}},
      {"the largest last", {{"Keynote.app", 1}, {"Pages.app", 2}}, {{own, 2}}},
      {"more documents than offices", {{"Numbers.app", 40}}, {{own, 3}}},
      {"two names of one family", {{"Pages.app", 1}, {"/Applications/Pages.app", 1}}, {{own, 1}}},
      {"a program named by its path", {{other, 2}, {"Numbers.app", 1}}, {{other, 2}, {own, 1}}},
      {"two paths to one program",
       {{link, 1}, {installed, 2}, {"Pages.app", 1}},
       {{installed, 2}, {own, 1}}},
      {"no office program", {{"/etc/hostname", 2}, {"Nothing at all", 2}}, {}},
      {"no documents", {{"Pages.app", 0}}, {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(executor.offices_for_run(c.applications), c.offices) << c.name;
  }
}

// A mixed run (three applications), a run whose application names another office program than
// the settings' own, and one that names the settings' own program by a link: the offices
// started ahead are the run's, so neither the run nor the next one starts an office.
TEST(WarmOffices, OfficesStartedAheadAreTheRunsAndServeItAndTheNextRun) {
  struct Block {
    std::string application;  // "other": another office program; "link": a link to the own
    const char* sample;
    int documents;
  };
  struct Case {
    const char* name;
    std::vector<Block> blocks;
    std::size_t offices;
  };
  const std::vector<Case> cases{
      {"three applications, a document each",
       {{"Pages.app", "office/memo.docx", 1},
        {"Numbers.app", "office/budget.xlsx", 1},
        {"Keynote.app", "office/deck.pptx", 1}},
       1},
      {"three applications sharing out",
       {{"Pages.app", "office/memo.docx", 3},
        {"Numbers.app", "office/budget.xlsx", 2},
        {"Keynote.app", "office/deck.pptx", 2}},
       3},
      {"another program",
       {{"other", "office/memo.docx", 2}, {"Numbers.app", "office/budget.xlsx", 1}},
       3},
      {"the own program by a link",
       {{"link", "office/memo.docx", 2}, {"Numbers.app", "office/budget.xlsx", 1}},
       2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    OfficeSandbox box;
    auto settings = box.settings();
    settings.offices = 3;
    OfficeScriptExecutor executor(settings);
    executor.set_keeps_offices(true);
    std::vector<ApplicationDocuments> applications;
    std::size_t outputs = 0;
    for (const auto& block : c.blocks) {
      auto application = block.application;
      if (application == "other") {
        application = testing::another_office_program(box.dir().mkdir("other-office"));
      } else if (application == "link") {
        application = link_to_the_office(box);
      }
      applications.push_back({application, static_cast<std::size_t>(block.documents)});
      outputs += 2 * block.documents;
    }
    executor.start_offices_ahead(executor.offices_for_run(applications));
    ASSERT_TRUE(eventually(
        [&] { return executor.offices_ready() == c.offices && executor.offices_starting() == 0; },
        std::chrono::seconds(120)));
    EXPECT_EQ(executor.offices_started(), c.offices);

    for (const auto* run : {"first", "next"}) {
      for (std::size_t b = 0; b < c.blocks.size(); ++b) {
        std::string body;
        for (int i = 0; i < c.blocks[b].documents; ++i) {
          const auto name = std::string(run) + "-" + std::to_string(b) + "-" + std::to_string(i);
          body += document_lines(box.sample(c.blocks[b].sample), {{box.out(name + ".pdf"), "PDF"}});
        }
        const auto errors = executor.run(tell_block(applications[b].application, body));
        EXPECT_TRUE(errors.empty()) << describe(errors);
      }
    }
    EXPECT_EQ(testing::file_names_in(box.out("")).size(), outputs);
    EXPECT_EQ(executor.offices_started(), c.offices) << "the run started an office of its own";
    EXPECT_EQ(executor.offices_ready(), c.offices);
    executor.end_offices();
    EXPECT_EQ(executor.offices_ready(), 0u);
    box.expect_nothing_left_behind();
  }
}

// Offices starting together from a home without a profile template: one of them makes it, the
// others wait for it and copy it.
TEST(WarmOffices, OfficesStartingTogetherMakeTheProfileTemplateOnce) {
  OfficeSandbox box;
  auto settings = box.settings();
  settings.offices = 3;
  settings.cache_folder = box.dir().mkdir("cache");
  const auto log = box.dir() / "starts.log";
  settings.executable = testing::write_office_stand_in(box.dir() / "office", log, StandIn::office);
  OfficeScriptExecutor executor(settings);
  executor.set_keeps_offices(true);
  executor.start_offices_ahead({{settings.executable, 3}});
  ASSERT_TRUE(
      eventually([&] { return executor.offices_ready() == 3 && executor.offices_starting() == 0; },
                 std::chrono::seconds(120)))
      << testing::read_file(log);
  EXPECT_EQ(testing::starts_with_argument(log, "--terminate_after_init"), 1u)
      << testing::read_file(log);
  EXPECT_EQ(testing::starts_with_argument(log, "--accept="), 3u) << testing::read_file(log);
  executor.end_offices();
  box.expect_nothing_left_behind();
}

// Ending while the offices still start (the window closes right after Go, the settings change):
// each start stops where it is, whether its office is being set up, waits for the profile
// template another one makes, or waits for the office to answer. The offices here would take an
// hour before their deadline, so ending can only return because it stopped them.
TEST(WarmOffices, OfficesStillStartingEndAtOnceAndLeaveNothing) {
  struct Case {
    const char* name;
    StandIn stand_in;
  };
  for (const auto& c : {Case{"while the profile template is made", StandIn::never_sets_up},
                        Case{"while the offices do not answer", StandIn::never_answers}}) {
    SCOPED_TRACE(c.name);
    OfficeSandbox box;
    auto settings = box.settings();
    settings.offices = 3;
    settings.deadlines.start = std::chrono::hours(1);
    settings.cache_folder = box.dir().mkdir("cache");
    const auto log = box.dir() / "starts.log";
    settings.executable = testing::write_office_stand_in(box.dir() / "office", log, c.stand_in);
    OfficeScriptExecutor executor(settings);
    executor.set_keeps_offices(true);
    executor.start_offices_ahead({{settings.executable, 3}});
    const std::size_t hanging = c.stand_in == StandIn::never_sets_up ? 1 : 3;
    ASSERT_TRUE(eventually(
        [&] {
          return testing::processes_mentioning(settings.executable).size() >= hanging &&
                 testing::starts_with_argument(log, "--version") == 1;
        },
        std::chrono::seconds(60)))
        << testing::read_file(log);
    EXPECT_EQ(executor.offices_starting(), 3u);
    EXPECT_TRUE(testing::returns_unaided([&] { executor.end_offices(); }, box.dir().path(),
                                         std::chrono::seconds(30)));
    EXPECT_EQ(executor.offices_ready() + executor.offices_starting(), 0u);
    EXPECT_EQ(testing::starts_with_argument(log, "--version"), 1u)
        << "each office made a profile template of its own:\n"
        << testing::read_file(log);
    EXPECT_TRUE(eventually([&] { return no_office_left(box); }, std::chrono::seconds(20)));
    for (const auto& entry : fs::directory_iterator(settings.cache_folder)) {
      EXPECT_EQ(entry.path().string().find(".making-"), std::string::npos) << entry.path();
    }
    box.expect_nothing_left_behind();
  }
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
