// A block's documents shared out over several offices: the same records and outputs as one
// office, a failing office costs only its own document, and a stop ends every office.

#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "office_test_support.h"
#include "platform/office/office_script_executor.h"
#include "platform/script/run_stop.h"
#include "platform/script/script_error_number.h"
#include "script_text.h"

namespace brivane {
namespace {

namespace fs = std::filesystem;
using testing::describe;
using testing::document_lines;
using testing::OfficeSandbox;
using testing::tell_block;

// What the executor's callback reported: paths and counts grow together, one entry a call, while
// total keeps the value of the latest call.
struct Finished {
  std::vector<std::string> paths;
  std::vector<std::size_t> counts;
  std::size_t total = 0;
};

struct Run {
  std::vector<ScriptErrorRecord> errors;
  Finished finished;
  std::size_t offices_started = 0;
};

// Runs the script in a fresh executor and gathers all that the tests compare. The number of
// offices is a ceiling, not a promise, which is why offices_started is read back after the run.
Run run_with(const OfficeSandbox& box, std::size_t offices, const std::string& script) {
  auto settings = box.settings();
  settings.offices = offices;
  OfficeScriptExecutor executor(settings);
  Run run;
  executor.set_document_finished([&](const std::string& path, std::size_t done, std::size_t total) {
    run.finished.paths.push_back(path);
    run.finished.counts.push_back(done);
    run.finished.total = total;
  });
  run.errors = executor.run(script);
  run.offices_started = executor.offices_started();
  return run;
}

// The counts a complete run must report: one_to(3) is 1, 2, 3.
std::vector<std::size_t> one_to(std::size_t n) {
  std::vector<std::size_t> counts(n);
  for (std::size_t i = 0; i < n; ++i) counts[i] = i + 1;
  return counts;
}

// A plan with documents that convert and documents and targets that fail, over two blocks.
std::string mixed_plan(const OfficeSandbox& box, std::vector<std::string>& opened) {
  // The target exists before the run, so each export to it must be refused and its text must
  // survive.
  const auto taken = box.dir().write("out/taken.pdf", "keep me");
  std::string pages, numbers;
  const auto add = [&](std::string& body, const std::string& source,
                       const std::vector<testing::Target>& targets) {
    // Sources that cannot be opened are recorded too, since a failed document still counts as
    // finished.
    body += document_lines(source, targets);
    opened.push_back(source);
  };
  // Each round adds four documents and three expected errors: the missing source, the taken target
  // and the format "Open Document". With the three documents of the second block the plan has 4 *
  // 3 + 3 = 15 documents.
  for (int i = 0; i < 3; ++i) {
    const auto n = std::to_string(i);
    add(pages, box.sample("office/memo.docx"),
        {{box.out("memo " + n + ".pdf"), "PDF"},
         {box.out("memo " + n + ".docx"), "Microsoft Word"}});
    add(pages, box.sample("office/memo.rtf"), {{box.out("rtf " + n + ".pdf"), "PDF"}});
    add(pages, box.sample("missing " + n + ".docx"), {{box.out("missing " + n + ".pdf"), "PDF"}});
    // The good target stands last, so its output shows that two failed exports do not end the work
    // on a document.
    add(pages, box.sample("office/sample.docx"),
        {{taken, "PDF"},
         {box.out("sample " + n + ".x"), "Open Document"},
         {box.out("sample " + n + ".pdf"), "PDF"}});
  }
  // The broken file opens the second block, so the two workbooks after it show that the block goes
  // on.
  add(numbers, box.sample("broken/corrupted.numbers"), {{box.out("c.pdf"), "PDF"}});
  add(numbers, box.sample("office/budget.xlsx"), {{box.out("budget.pdf"), "PDF"}});
  add(numbers, box.sample("office/sample.xlsx"), {{box.out("sample.xlsx"), "Microsoft Excel"}});
  return tell_block("Pages.app", pages) + tell_block("Numbers.app", numbers);
}

TEST(SharedOffices, SharedOutOrNotTheSamePlanGivesTheSameRecordsOutputsAndFinishedDocuments) {
  OfficeSandbox box;
  std::vector<std::string> opened;
  const auto script = mixed_plan(box, opened);
  const auto one = run_with(box, 1, script);
  const auto outputs_of_one = testing::file_names_in(box.out(""));
  // The second run must meet the same folder as the first, or the outputs already there would be
  // refused as targets. Paths stay equal too, which lets the messages be compared word for word.
  // The renamed folder remains below the sandbox, so the final check covers both runs.
  fs::rename(box.out(""), box.dir() / "out-of-one");
  box.dir().mkdir("out");
  box.dir().write("out/taken.pdf", "keep me");
  const auto three = run_with(box, 3, script);

  EXPECT_EQ(describe(three.errors), describe(one.errors));
  // Fatal, because the loop below indexes both lists by the length of one.
  ASSERT_EQ(three.errors.size(), one.errors.size());
  for (std::size_t i = 0; i < one.errors.size(); ++i) {
    EXPECT_EQ(three.errors[i].brief_message, one.errors[i].brief_message);
  }
  // Three errors in each of three rounds and one for the broken Numbers file make ten.
  EXPECT_EQ(one.errors.size(), 3 * 3 + 1u) << describe(one.errors);
  EXPECT_EQ(testing::file_names_in(box.out("")), outputs_of_one);
  for (const auto& name : outputs_of_one) {
    // This file holds the plain text written beforehand, so it would not pass as a PDF.
    if (name != "taken.pdf") {
      EXPECT_TRUE(testing::is_real_document(box.out(name))) << name;
    }
  }
  EXPECT_EQ(testing::read_file(box.out("taken.pdf")), "keep me");
  EXPECT_EQ(one.offices_started, 1u);
  EXPECT_EQ(three.offices_started, 3u);

  // Each document once, counted 1..total, in the order of the script however many offices work.
  for (const auto* run : {&one, &three}) {
    EXPECT_EQ(run->finished.paths, opened);
    EXPECT_EQ(run->finished.counts, one_to(opened.size()));
    EXPECT_EQ(run->finished.total, opened.size());
  }
  box.expect_nothing_left_behind();
}

TEST(SharedOffices, ARunStartsNoMoreOfficesThanItHasDocuments) {
  OfficeSandbox box;
  // Four offices are allowed for two documents, so two must start.
  const auto run = run_with(
      box, 4,
      tell_block(
          "Pages.app",
          document_lines(box.sample("office/memo.docx"), {{box.out("memo.pdf"), "PDF"}}) +
              document_lines(box.sample("office/sample.docx"), {{box.out("sample.pdf"), "PDF"}})));
  EXPECT_TRUE(run.errors.empty()) << describe(run.errors);
  EXPECT_EQ(run.offices_started, 2u);
  box.expect_nothing_left_behind();
}

// Sources of one name from many folders go to the names the plan numbered; two lines that name
// the same target (a plan at fault) write it once and the other is refused, never replaced.
TEST(SharedOffices, ManySameNamedSourcesGoToTheirOwnNumberedTargets) {
  OfficeSandbox box;
  constexpr int sources = 12;
  std::string body;
  std::set<std::string> expected;
  for (int i = 0; i < sources; ++i) {
    const auto source = box.dir() / ("samples/" + std::to_string(i) + "/memo.docx");
    fs::create_directories(fs::path(source).parent_path());
    // Odd folders get one document and even folders another, all under the name memo.docx.
    fs::copy_file(box.sample(i % 2 ? "office/memo.docx" : "office/sample.docx"), source);
    char number[8];
    std::snprintf(number, sizeof number, " %02d", i);
    // The first source keeps the bare name and the later ones are numbered from their index:
    // "memo", "memo 01", up to "memo 11".
    const auto name = "memo" + std::string(i ? number : "");
    body += document_lines(source, {{box.out(name + ".pdf"), "PDF"},
                                    {box.out(name + ".docx"), "Microsoft Word"},
                                    {box.out("clash.pdf"), "PDF"}});
    expected.insert(name + ".pdf");
    expected.insert(name + ".docx");
  }
  expected.insert("clash.pdf");
  const auto run = run_with(box, 4, tell_block("Pages.app", body));
  // All twelve documents name clash.pdf and one of them gets it, leaving eleven refusals. Which
  // one wins is left open, as it may depend on how the offices share the work.
  ASSERT_EQ(run.errors.size(), sources - 1u) << describe(run.errors);
  for (const auto& error : run.errors) EXPECT_EQ(error.number, script_error_file_exists);
  const auto names = testing::file_names_in(box.out(""));
  // Comparing whole sets also catches a stray file: 12 * 2 + 1 = 25 names are expected.
  EXPECT_EQ(std::set<std::string>(names.begin(), names.end()), expected);
  for (const auto& name : names) EXPECT_TRUE(testing::is_real_document(box.out(name))) << name;
  box.expect_nothing_left_behind();
}

// Strikes one helper office (the second office of the run) while it works on a document: its
// first office, and once more the fresh office that document is retried in. Each is held still
// (SIGSTOP) as soon as it has started, so its next call, which can only be on a document, waits
// for the strike however seldom the hook looks.
struct HelperSaboteur {
  const OfficeScriptExecutor* executor = nullptr;
  int signal_number = SIGKILL;
  int times = 1;
  int struck = 0;
  // The group stopped after its start and waiting for the strike.
  int held_group = 0;
  // The group struck last. It is passed over from then on, so a further strike needs a fresh
  // office with another group.
  int last_group = 0;
  bool others_at_work = false;

  // Called from the executor's wait hook, it takes one step a call: the first call that sees a
  // started helper holds it, and a later one that sees it on a document strikes.
  void operator()() {
    const auto offices = executor->offices_at_work();
    if (offices.size() < 2 || struck >= times) return;
    const auto& helper = offices[1];
    // A group of 0 must not reach kill, which would then signal the test's own process group.
    if (helper.process_group <= 0 || helper.process_group == last_group) return;
    if (helper.process_group != held_group) {
      // Holding an office that is still starting would make the start fail instead of a document.
      if (helper.activity == OfficeActivity::starting) return;
      held_group = helper.process_group;
      // The negative number addresses the whole process group, so child processes of the office
      // stop as well.
      kill(-held_group, SIGSTOP);
      return;
    }
    const bool at_work = helper.activity == OfficeActivity::detecting ||
                         helper.activity == OfficeActivity::loading ||
                         helper.activity == OfficeActivity::storing;
    if (!at_work) return;
    last_group = held_group;
    ++struck;
    others_at_work = others_at_work || offices[0].process_group > 0;
    // For a hang the group is already stopped and is simply left so. SIGKILL takes effect on
    // stopped processes too, so no SIGCONT is needed.
    if (signal_number != SIGSTOP) kill(-held_group, signal_number);
  }
};

TEST(SharedOffices, AnOfficeThatCrashesOrHangsCostsOnlyItsDocumentWhileTheOthersGoOn) {
  struct Case {
    const char* name;
    int signal_number;
    int times;
    std::int64_t number;
  };
  // The crash strikes twice so that the retry in a fresh office is lost as well; the hang strikes
  // once. Either way one record is expected.
  for (const auto& c : {Case{"crash", SIGKILL, 2, script_error_application_crashed},
                        Case{"hang", SIGSTOP, 1, script_error_timeout}}) {
    SCOPED_TRACE(c.name);
    OfficeSandbox box;
    auto settings = box.settings();
    settings.offices = 3;
    // The hang is noticed only when the deadline passes, so it is kept short there. The crash gets
    // a minute, so that a timeout does not come first and change the error number.
    settings.deadlines.document_base = std::chrono::seconds(c.signal_number == SIGSTOP ? 4 : 60);
    OfficeScriptExecutor executor(settings);
    HelperSaboteur saboteur{&executor, c.signal_number, c.times};
    // The hook refers to the saboteur, which in turn points at the executor, so both must live
    // until run() returns.
    executor.set_wait_hook([&] { saboteur(); });
    std::string body;
    constexpr int documents = 9;
    for (int i = 0; i < documents; ++i) {
      const auto stem = box.out(std::to_string(i));
      // Documents 0, 3 and 6 are Pages files and the other six Word files.
      body += document_lines(box.sample(i % 3 ? "office/memo.docx" : "iwork/testPages2013.pages"),
                             {{stem + ".docx", "Microsoft Word"}, {stem + ".pdf", "PDF"}});
    }
    const auto errors = executor.run(tell_block("Pages.app", body));
    // Without the full number of strikes the checks below would prove nothing, so the test ends
    // here.
    ASSERT_EQ(saboteur.struck, c.times);
    EXPECT_TRUE(saboteur.others_at_work);
    ASSERT_EQ(errors.size(), 1u) << describe(errors);
    EXPECT_EQ(errors[0].number, c.number) << errors[0].message;
    // Every other document has both its outputs; the lost one has at most those done before.
    EXPECT_GE(testing::file_names_in(box.out("")).size(), 2u * (documents - 1));
    for (const auto& name : testing::file_names_in(box.out(""))) {
      EXPECT_TRUE(testing::is_real_document(box.out(name))) << name;
    }
    box.expect_nothing_left_behind();
  }
}

TEST(SharedOffices, AStopEndsEveryOfficeAtOnceWithOneRecordSayingSo) {
  OfficeSandbox box;
  auto settings = box.settings();
  settings.offices = 3;
  OfficeScriptExecutor executor(settings);
  std::size_t most_at_work = 0;
  executor.set_wait_hook([&] {
    std::size_t at_work = 0;
    for (const auto& office : executor.offices_at_work()) {
      // Each comparison adds 0 or 1, so this counts the offices in the middle of a document.
      at_work +=
          office.activity == OfficeActivity::loading || office.activity == OfficeActivity::storing;
    }
    most_at_work = std::max(most_at_work, at_work);
    // Waiting for two busy offices ensures that the stop has more than one to end.
    if (at_work >= 2) RunStop::request();
  });
  std::string body;
  for (int i = 0; i < 12; ++i) {
    body += document_lines(box.sample("iwork/testPages2013.pages"),
                           {{box.out(std::to_string(i) + ".pdf"), "PDF"}});
  }
  // The second block is there to be skipped: a budget.pdf would mean that the stop ended only the
  // current block.
  const auto script = tell_block("Pages.app", body) +
                      tell_block("Numbers.app", document_lines(box.sample("office/budget.xlsx"),
                                                               {{box.out("budget.pdf"), "PDF"}}));
  const auto errors = executor.run(script);
  // The request is held for the whole process, so it is read and cleared before any fatal
  // assertion can return; left set, it would reach the tests that follow.
  const bool stopped = RunStop::is_requested();
  RunStop::clear();
  ASSERT_TRUE(stopped);
  EXPECT_GE(most_at_work, 2u);
  ASSERT_EQ(errors.size(), 1u) << describe(errors);
  EXPECT_EQ(errors[0].number, script_error_user_canceled);
  EXPECT_FALSE(fs::exists(box.out("budget.pdf")));
  // A process group of 0 stands for an office with no process running.
  for (const auto& office : executor.offices_at_work()) EXPECT_EQ(office.process_group, 0);
  box.expect_nothing_left_behind();
}

}  // namespace
}  // namespace brivane
