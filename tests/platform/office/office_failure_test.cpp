// Bad input, crashing and hanging offices: each gives a clear error record, loses nothing, and
// leaves no office process or staging file behind.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "office_test_support.h"
#include "platform/office/office_script_executor.h"
#include "platform/script/script_error_number.h"
#include "script_text.h"

namespace brivane {
namespace {

using testing::describe;
using testing::document_lines;
using testing::OfficeSandbox;
using testing::tell_block;

// Runs scripts with OfficeScriptExecutor inside the test process, under bad input, tight limits
// and offices that are killed or frozen, and compares the returned error records with what was
// expected. Limits are changed in a copy of the sandbox settings before the executor is built from
// it. A wait hook, set before run(), is called while the executor waits for its office and is the
// place from which tests send signals. Afterwards the tests check the records, the written files
// and the environment's count of offices started. range_text cuts out the piece of script a record
// points to, so that a test can tell which line is blamed.
std::string range_text(const std::string& script, const ScriptErrorRecord& record) {
  return script.substr(record.range_offset, record.range_length);
}

TEST(OfficeFailures, BadInputGivesClearRecordsAndTheOtherDocumentsStillConvert) {
  OfficeSandbox box;
  const auto text_file = box.dir().write("samples/plain.docx", "just some text\nnothing else\n");
  // A word-processing document under a spreadsheet name: the last expected record shows that the
  // content decides, not the extension.
  std::filesystem::copy_file(box.sample("office/memo.docx"), box.sample("disguised.xlsx"));
  const auto taken = box.dir().write("out/taken.pdf", "keep me");
  // Permission bits don't stop root, so a run as root uses a system folder in which it can't
  // create files either. Other users get a folder that mode 0555 makes unwritable.
  const auto locked = geteuid() == 0 ? std::string("/sys/kernel") : box.dir().mkdir("locked");
  if (geteuid() != 0) chmod(locked.c_str(), 0555);
  const auto memo = box.sample("office/memo.docx");
  // The order of these lines fixes the order of the expected records. Five documents fail to open
  // and give one record each, with none added for their export lines. The memo then has six bad
  // targets before its one good one, so memo.pdf shows that failed exports leave the document
  // usable.
  const auto pages = tell_block(
      "Pages.app",
      document_lines(box.sample("missing.pages"), {{box.out("missing.pdf"), "PDF"}}) +
          document_lines(box.sample("broken/testPagesHeadersFootersAlphaLower.pages"),
                         {{box.out("broken.pdf"), "PDF"}}) +
          document_lines(text_file, {{box.out("plain.pdf"), "PDF"}}) +
          document_lines(box.sample("office"), {{box.out("folder.pdf"), "PDF"}}) +
          document_lines(box.sample("office/deck.pptx"), {{box.out("deck.pdf"), "PDF"}}) +
          document_lines(memo, {{box.out("no/such/folder/memo.pdf"), "PDF"},
                                {taken, "PDF"},
                                {locked + "/memo.pdf", "PDF"},
                                {box.out("memo.xlsx"), "Microsoft Excel"},
                                {box.out("memo.odt"), "Open Document"},
                                {box.out("memo.x"), ""},
                                {box.out("memo.pdf"), "PDF"}}));
  const auto numbers = tell_block(
      "Numbers.app",
      document_lines(box.sample("broken/corrupted.numbers"), {{box.out("c.pdf"), "PDF"}}) +
          document_lines(box.sample("broken/badzipfile.numbers"), {{box.out("b.pdf"), "PDF"}}) +
          document_lines(box.sample("disguised.xlsx"), {{box.out("d.pdf"), "PDF"}}) +
          document_lines(box.sample("office/budget.xlsx"), {{box.out("budget.pdf"), "PDF"}}));
  const auto script = pages + numbers;

  OfficeScriptExecutor executor(box.settings());
  const auto errors = executor.run(script);

  // What is checked of each record: its number, how the script text it points to begins, and a
  // telling part of its message.
  struct Expected {
    std::int64_t number;
    std::string line_start;
    std::string message_part;
  };
  const std::vector<Expected> expected{
      {script_error_file_not_found, "open", "the file doesn't exist"},
      {script_error_command_failed, "open", "LibreOffice could not read it"},
      {script_error_command_failed, "open", "reads as plain text"},
      {script_error_command_failed, "open", "doesn't open documents of this kind"},
      {script_error_command_failed, "open", "and Pages opens word-processing documents"},
      {script_error_file_not_found, "export", "doesn't exist"},
      {script_error_file_exists, "export", "already exists"},
      {script_error_access_denied, "export", "is not allowed"},
      {script_error_unknown_format, "export", "can't be exported as Microsoft Excel"},
      {script_error_unknown_format, "export", "\"Open Document\" is not an export format"},
      {script_error_unknown_format, "export", "no export format was given"},
      {script_error_command_failed, "open", "corrupted.numbers\": the document is damaged"},
      {script_error_command_failed, "open", "badzipfile.numbers\": the document is damaged"},
      {script_error_command_failed, "open", "not a spreadsheet document but a word-processing"},
  };
  // This has to end the test on a mismatch, because the loop below indexes errors by the length of
  // expected.
  ASSERT_EQ(errors.size(), expected.size()) << describe(errors);
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(errors[i].number, expected[i].number) << i << ": " << errors[i].message;
    // Searching backwards from position 0 can match only at the very start, so this tests for a
    // prefix.
    EXPECT_EQ(range_text(script, errors[i]).rfind(expected[i].line_start, 0), 0u) << i;
    EXPECT_NE(errors[i].message.find(expected[i].message_part), std::string::npos)
        << i << ": " << errors[i].message;
    // The Pages block gives 5 open and 6 export records, indexes 0 to 10; the remaining three come
    // from Numbers.
    EXPECT_EQ(errors[i].app_name, i < 11 ? "Pages" : "Numbers");
  }
  EXPECT_TRUE(testing::is_real_document(box.out("memo.pdf")));
  EXPECT_TRUE(testing::is_real_document(box.out("budget.pdf")));
  EXPECT_EQ(testing::read_file(taken), "keep me");
  // Listing the whole folder also catches half-written files and outputs under unexpected names,
  // which checks on single paths would miss.
  std::vector<std::string> written;
  for (const auto& entry : std::filesystem::directory_iterator(box.out(""))) {
    written.push_back(entry.path().filename().string());
  }
  // A directory iterator gives entries in no particular order, so they are sorted before the
  // comparison.
  std::sort(written.begin(), written.end());
  EXPECT_EQ(written, (std::vector<std::string>{"budget.pdf", "memo.pdf", "taken.pdf"}));
  box.expect_nothing_left_behind();
}

TEST(OfficeFailures, EveryPathReachesTheOfficeUnchanged) {
  OfficeSandbox box;
  // Each name has something that a layer on the way could misread: quotes and backslashes in
  // script strings, interpolation marks, control characters, "%" and "#" in file URLs, a leading
  // dash as an option, or a byte that is not valid UTF-8.
  const std::vector<std::string> names{
      "quote\"d",      "back\\slash",   "#{not interpolated}",
      "tab\there",     "line\nfeed",    "Überblick – 日本",
      "-leading dash", "it's #$@ 100%", "caf\xE9 (Latin-1, not UTF-8)"};
  // The target folder has a difficult name as well, so the export path is tested in its folder
  // part and its file part.
  const auto folder = box.dir().mkdir("out/fold#{er} \"x\"");
  std::string body;
  for (const auto& name : names) {
    const auto source = box.dir() / ("samples/" + name + ".docx");
    std::filesystem::copy_file(box.sample("office/sample.docx"), source);
    body += document_lines(source, {{folder + "/" + name + ".pdf", "PDF"}});
  }
  OfficeScriptExecutor executor(box.settings());
  const auto errors = executor.run(tell_block("Pages.app", body));
  EXPECT_TRUE(errors.empty()) << describe(errors);
  std::size_t count = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    ++count;
    (void)entry;
  }
  // Together with the check of each expected name below, an equal count means that nothing else
  // was written, such as a second file under an altered name.
  EXPECT_EQ(count, names.size());
  for (const auto& name : names) {
    EXPECT_TRUE(testing::is_real_document(folder + "/" + name + ".pdf")) << name;
  }
  box.expect_nothing_left_behind();
}

// Makes the office misbehave when it is seen at work on a document: the first `times` offices
// (each one once), at any work or only at the given activity.
struct Saboteur {
  const OfficeScriptExecutor* executor = nullptr;
  int signal_number = SIGKILL;
  int times = 1;
  // When empty, any of detecting, loading and storing counts as work; otherwise only the given
  // activity does.
  std::optional<OfficeActivity> only = std::nullopt;
  // Set with the last strike. Tests assert it, because a run in which no office was struck would
  // prove nothing.
  bool done = false;
  int hook_calls = 0;
  // The process group struck last. The hook is called again and again, and this keeps one office
  // from being counted twice while it is still going down.
  pid_t last_group = 0;
  int struck = 0;

  // Called on every wait. It strikes when the office is at work, has a process group and is not
  // the one already struck.
  void operator()() {
    ++hook_calls;
    const auto activity = executor->environment().activity();
    const bool at_work = only ? activity == *only
                              : activity == OfficeActivity::detecting ||
                                    activity == OfficeActivity::loading ||
                                    activity == OfficeActivity::storing;
    const auto group = executor->environment().office_process_group();
    // The test for a positive group is essential: the group is 0 when no office runs, and kill
    // with 0 would signal the test's own process group.
    if (!done && at_work && group > 0 && group != last_group) {
      last_group = group;
      // Counts the strike and compares the new count with the limit: with times = 2 the first
      // strike leaves done false and the second sets it.
      done = ++struck == times;
      // A negative id sends the signal to the whole process group, so the office's child processes
      // are hit too.
      kill(-group, signal_number);
    }
  }
};

// Strikes the given number of offices while they work on the first document, then expects exactly
// one record with the given number and a converted second document. The call limit becomes the
// base deadline for calls on a document: generous for crashes, short for hangs.
void expect_first_document_lost_and_second_converted(int signal_number, std::int64_t number,
                                                     std::chrono::milliseconds call_limit,
                                                     int offices_struck) {
  OfficeSandbox box;
  auto settings = box.settings();
  settings.deadlines.document_base = call_limit;
  OfficeScriptExecutor executor(settings);
  Saboteur saboteur{&executor, signal_number, offices_struck, std::nullopt};
  // The lambda refers to the local saboteur instead of handing over a copy, so the strikes show up
  // in the object that is checked after the run.
  executor.set_wait_hook([&] { saboteur(); });
  const auto first =
      document_lines(box.sample("iwork/testPages2013.pages"),
                     {{box.out("first.docx"), "Microsoft Word"}, {box.out("first.pdf"), "PDF"}});
  const auto second =
      document_lines(box.sample("office/memo.docx"), {{box.out("second.pdf"), "PDF"}});
  const auto script = tell_block("Pages.app", first + second);
  const auto errors = executor.run(script);
  ASSERT_TRUE(saboteur.done);
  // The first document has two exports, but its loss is recorded once and not per target.
  ASSERT_EQ(errors.size(), 1u) << describe(errors);
  EXPECT_EQ(errors[0].number, number) << errors[0].message;
  EXPECT_EQ(errors[0].app_name, "Pages");
  if (number == script_error_application_crashed) {
    // A document that brings every office down: the record says what the user can do.
    EXPECT_NE(errors[0].message.find("export it from Pages in another format"), std::string::npos)
        << errors[0].message;
  }
  EXPECT_LT(errors[0].range_offset, script.find(second))
      << "the record names a line of the first document";
  EXPECT_FALSE(std::filesystem::exists(box.out("first.pdf")));
  EXPECT_TRUE(testing::is_real_document(box.out("second.pdf")));
  // Each struck office is followed by another, and the last one converts the second document: 2
  // struck make 3 started, 1 struck makes 2.
  EXPECT_EQ(executor.environment().offices_started(), offices_struck + 1u);
  // No office may outlive the run, so the group is back to 0 when run() has returned.
  EXPECT_EQ(executor.environment().office_process_group(), 0);
  box.expect_nothing_left_behind();
}

// A crash is recorded only when the document also brings down the fresh office it is retried in.
TEST(OfficeFailures, AnOfficeThatCrashesIsReplacedForTheNextDocument) {
  expect_first_document_lost_and_second_converted(SIGKILL, script_error_application_crashed,
                                                  std::chrono::seconds(60), 2);
}

TEST(OfficeFailures, AnOfficeThatHangsIsStoppedAtTheDeadlineAndReplaced) {
  // SIGSTOP freezes the processes without ending them, so only the 4-second limit can end the
  // call. One strike is enough for a record here: after a timeout the document is not tried again,
  // as it is after a crash.
  expect_first_document_lost_and_second_converted(SIGSTOP, script_error_timeout,
                                                  std::chrono::seconds(4), 1);
}

TEST(OfficeFailures, ADocumentThatCrashesTheOfficeOnceIsRetriedInAFreshOfficeWithoutAView) {
  // The office is struck once while it loads the document and, in a second round, once while it
  // writes an export. Either way the retry has to deliver both targets.
  for (const auto activity : {OfficeActivity::loading, OfficeActivity::storing}) {
    OfficeSandbox box;
    OfficeScriptExecutor executor(box.settings());
    Saboteur saboteur{&executor, SIGKILL, 1, activity};
    executor.set_wait_hook([&] { saboteur(); });
    const auto errors = executor.run(
        tell_block("Pages.app", document_lines(box.sample("iwork/testPages2013.pages"),
                                               {{box.out("first.docx"), "Microsoft Word"},
                                                {box.out("first.pdf"), "PDF"}})));
    ASSERT_TRUE(saboteur.done);
    // A crash made good by the retry leaves no record; only the count of two offices below tells
    // of it.
    EXPECT_TRUE(errors.empty()) << describe(errors);
    EXPECT_TRUE(testing::is_real_document(box.out("first.docx")));
    EXPECT_TRUE(testing::is_real_document(box.out("first.pdf")));
    EXPECT_EQ(executor.environment().offices_started(), 2u);
    box.expect_nothing_left_behind();
  }
}

TEST(OfficeFailures, ACallGoesOnPastItsBaseTimeOnlyWhileTheOfficeWorksAndNeverPastTheCeiling) {
  using std::chrono::milliseconds;
  struct Case {
    milliseconds base, window, ceiling;
    std::int64_t number;  // 0: converted
  };
  // Loading an iWork document takes the office far longer than a millisecond, however idle the
  // machine is, and is still cheap enough to go on past a base of a fifth of a second.
  const std::vector<Case> cases{
      {milliseconds(200), milliseconds(1000), std::chrono::minutes(10), 0},
      {milliseconds(1), milliseconds(1), milliseconds(1), script_error_timeout},
  };
  for (const auto& c : cases) {
    OfficeSandbox box;
    auto settings = box.settings();
    settings.deadlines.document_base = c.base;
    settings.deadlines.progress_window = c.window;
    settings.deadlines.document_ceiling = c.ceiling;
    OfficeScriptExecutor executor(settings);
    const auto errors =
        executor.run(tell_block("Pages.app", document_lines(box.sample("iwork/testPages2013.pages"),
                                                            {{box.out("pages.pdf"), "PDF"}})));
    if (c.number == 0) {
      EXPECT_TRUE(errors.empty()) << describe(errors);
      EXPECT_TRUE(testing::is_real_document(box.out("pages.pdf")));
    } else {
      ASSERT_EQ(errors.size(), 1u) << describe(errors);
      EXPECT_EQ(errors[0].number, c.number) << errors[0].message;
      EXPECT_NE(errors[0].message.find("was stopped"), std::string::npos) << errors[0].message;
    }
    box.expect_nothing_left_behind();
  }
}

TEST(OfficeFailures, AnOfficeGrowingPastTheMemoryLimitDuringACallIsStopped) {
  OfficeSandbox box;
  auto settings = box.settings();
  // Less than any office needs: the first call on a document passes it.
  settings.memory_limit = std::uint64_t{1} << 20;
  OfficeScriptExecutor executor(settings);
  const auto errors =
      executor.run(tell_block("Pages.app", document_lines(box.sample("iwork/testPages2013.pages"),
                                                          {{box.out("pages.pdf"), "PDF"}})));
  ASSERT_EQ(errors.size(), 1u) << describe(errors);
  EXPECT_EQ(errors[0].number, script_error_out_of_memory);
  // The limit comes back in the message in megabytes: 1 << 20 is 1048576 bytes, given as 1 MB.
  EXPECT_NE(errors[0].message.find("needed more than 1 MB of memory and was stopped"),
            std::string::npos)
      << errors[0].message;
  EXPECT_FALSE(std::filesystem::exists(box.out("pages.pdf")));
  box.expect_nothing_left_behind();
}

TEST(OfficeFailures, AnOfficeKilledWhileStartingIsReplacedAndLaterBlocksStillRun) {
  OfficeSandbox box;
  auto settings = box.settings();
  // Each block's office is worn after its one document, so every block starts one of its own.
  settings.documents_per_office = 1;
  OfficeScriptExecutor executor(settings);
  bool killed = false;
  // Strikes during start-up, which Saboteur doesn't treat as work unless told to. The activity,
  // the count and the group are read afresh on each call, since they change while the run goes on.
  executor.set_wait_hook([&] {
    const auto& environment = executor.environment();
    // The second block's office, while it starts.
    if (!killed && environment.activity() == OfficeActivity::starting &&
        environment.offices_started() == 2 && environment.office_process_group() > 0) {
      // The flag limits this to one kill however often the hook is called, and the assertion after
      // the run uses it to prove that the moment was caught.
      killed = true;
      kill(-environment.office_process_group(), SIGKILL);
    }
  });
  const auto script =
      tell_block("Pages.app",
                 document_lines(box.sample("office/memo.docx"), {{box.out("memo.pdf"), "PDF"}})) +
      tell_block("Numbers.app", document_lines(box.sample("office/budget.xlsx"),
                                               {{box.out("budget.pdf"), "PDF"}})) +
      tell_block("Keynote.app",
                 document_lines(box.sample("office/deck.pptx"), {{box.out("deck.pdf"), "PDF"}}));
  const auto errors = executor.run(script);
  ASSERT_TRUE(killed);
  EXPECT_TRUE(errors.empty()) << describe(errors);
  for (const auto* name : {"memo.pdf", "budget.pdf", "deck.pdf"}) {
    EXPECT_TRUE(testing::is_real_document(box.out(name))) << name;
  }
  // One office for each of the three blocks, plus the replacement for the one killed while
  // starting.
  EXPECT_EQ(executor.environment().offices_started(), 4u);
  box.expect_nothing_left_behind();
}

// The office proper is started without its launcher, so asking to be started again (exit status
// 81, as after an update of its extensions) is answered here, as the launcher would.
TEST(OfficeFailures, AnOfficeAskingToBeStartedAgainAtStartIsStartedAgain) {
  OfficeSandbox box;
  const std::string real_program =
      std::filesystem::path(OfficeSettings::default_executable()).parent_path().string();
  const auto marker = box.dir() / "restart-asked";
  // The launcher only passes its arguments on to the real one, which knows nothing of the
  // soffice.bin written next to this script.
  const auto launcher =
      box.dir().write("office/soffice", "#!/bin/sh\nexec '" + real_program + "/soffice' \"$@\"\n");
  // A start with --accept= finds no marker the first time, creates it and exits with 81; the next
  // one finds it and becomes the real office. Starts without that option go straight to the real
  // program and don't use up the one refusal.
  const auto program = box.dir().write(
      "office/soffice.bin", "#!/bin/sh\ncase \"$*\" in *--accept=*)\n  [ -e '" + marker +
                                "' ] || { touch '" + marker + "'; exit 81; } ;;\nesac\nexec '" +
                                real_program + "/soffice.bin' \"$@\"\n");
  // The shell scripts can be started as programs only with their execute bits set.
  chmod(launcher.c_str(), 0755);
  chmod(program.c_str(), 0755);
  auto settings = box.settings();
  settings.executable = launcher;
  // What is cached while these wrapper scripts are in use stays inside the sandbox.
  settings.cache_folder = box.dir() / "cache";
  OfficeScriptExecutor executor(settings);
  const auto errors = executor.run(tell_block(
      "Pages.app", document_lines(box.sample("office/memo.docx"), {{box.out("memo.pdf"), "PDF"}})));
  EXPECT_TRUE(errors.empty()) << describe(errors);
  // Only the soffice.bin in the sandbox creates the marker. Had the office been started through
  // the launcher, the real program would have run and the marker would be missing.
  EXPECT_TRUE(std::filesystem::exists(marker)) << "the office program was not started directly";
  EXPECT_TRUE(testing::is_real_document(box.out("memo.pdf")));
  // The start that ended with 81 and the one after it count as a single office.
  EXPECT_EQ(executor.environment().offices_started(), 1u);
  box.expect_nothing_left_behind();
}

// Shared out over three offices or not, the same two records: the helper offices that cannot
// start either are no line of the script.
TEST(OfficeFailures, AnOfficeThatNeverAnswersFailsEachBlockAndLeavesNothing) {
  for (const std::size_t offices : {1, 3}) {
    SCOPED_TRACE(offices);
    OfficeSandbox box;
    // A nap of its own, so that the same test running elsewhere on the machine is not counted.
    const auto nap = "317." + std::to_string(getpid());
    // The fake office is two processes, a sleep in the background and one that replaces the shell,
    // so ending only the leader would leave the other running. With process id 4242 each sleeps
    // for 317.4242 seconds, far beyond the start limit of one second.
    const auto fake =
        box.dir().write("bin/soffice", "#!/bin/sh\nsleep " + nap + " &\nexec sleep " + nap + "\n");
    chmod(fake.c_str(), 0755);
    auto settings = box.settings();
    settings.executable = fake;
    settings.cache_folder = box.dir() / "cache";
    settings.deadlines.start = std::chrono::seconds(1);
    settings.offices = offices;
    OfficeScriptExecutor executor(settings);
    int hook_calls = 0;
    executor.set_wait_hook([&] { ++hook_calls; });
    // With no targets the document is only opened, which is enough to need an office.
    const auto memo = document_lines(box.sample("office/memo.docx"), {});
    const auto script =
        tell_block("Pages.app", memo + memo + memo) +
        tell_block("Numbers.app", document_lines(box.sample("office/budget.xlsx"), {}));
    // With one office or three the outcome has to be the same: one record for the Pages block with
    // its three documents and one for the Numbers block.
    const auto errors = executor.run(script);
    // Each block tries a second fresh office, then records the failure and lets the next go on.
    ASSERT_EQ(errors.size(), 2u) << describe(errors);
    for (const auto& error : errors) {
      EXPECT_EQ(error.number, script_error_launch_failed);
      // The failure is pinned to the block's "activate" line and not to the documents that could
      // not be opened.
      EXPECT_EQ(range_text(script, error), "activate");
    }
    EXPECT_NE(errors[0].message.find("Pages could not be started"), std::string::npos);
    EXPECT_NE(errors[1].message.find("Numbers could not be started"), std::string::npos);
    // No office gets past its start here, so the calls show that the hook is also served while the
    // executor waits for one to start.
    EXPECT_GT(hook_calls, 10);
    // The arguments of a process are separated by null characters in /proc, so this matches
    // "sleep" directly followed by this test's own nap. The null is added as a character because a
    // plain string literal would end at it.
    EXPECT_TRUE(testing::processes_mentioning(std::string("sleep") + '\0' + nap).empty());
    // The template that could not be made left nothing half-made.
    EXPECT_TRUE(std::filesystem::is_empty(box.dir() / "cache"));
    box.expect_nothing_left_behind();
  }
}

TEST(OfficeFailures, AWornOfficeIsReplacedAndAnOfficeProgramCanBeNamedByPath) {
  OfficeSandbox box;
  auto settings = box.settings();
  settings.documents_per_office = 2;
  OfficeScriptExecutor executor(settings);
  // A full path takes the place of an application name; the default program is used where the
  // usual path doesn't exist.
  const std::string program = std::filesystem::exists("/usr/bin/soffice")
                                  ? "/usr/bin/soffice"
                                  : OfficeSettings::default_executable();
  // One block opens a text document, a spreadsheet and a presentation. That works for an office
  // program named by its path, while the Pages block in the first test refuses a presentation.
  const auto body =
      document_lines(box.sample("office/memo.docx"), {{box.out("memo.pdf"), "PDF"}}) +
      document_lines(box.sample("office/budget.xlsx"), {{box.out("budget.pdf"), "PDF"}}) +
      document_lines(box.sample("iwork/keynote5-file.key"),
                     {{box.out("keynote5.pptx"), "Microsoft PowerPoint"}});
  const auto errors = executor.run(tell_block(program, body, false));
  EXPECT_TRUE(errors.empty()) << describe(errors);
  for (const auto& name : {"memo.pdf", "budget.pdf", "keynote5.pptx"}) {
    EXPECT_TRUE(testing::is_real_document(box.out(name))) << name;
  }
  EXPECT_EQ(executor.environment().documents_loaded(), 3u);
  // With two documents per office, the first one takes the memo and the budget and is then worn,
  // so the presentation is loaded in a second.
  EXPECT_EQ(executor.environment().offices_started(), 2u);
  box.expect_nothing_left_behind();
}

}  // namespace
}  // namespace brivane
