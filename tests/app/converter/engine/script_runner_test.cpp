/*
 * Checks the path from conversion jobs to executed AppleScripts. Jobs built by the fixture enter a
 * ScriptRunner through add_file; script_source turns them into a map from application to script
 * text, and run hands those texts in map order to a fake executor, which records them and plays
 * back failures queued beforehand. Fixture and runner share that executor, so a test queues its
 * answers before calling run and inspects the received scripts afterwards. Quoting of paths, short
 * application names and jobs without an application are covered too.
 */
#include "app/converter/script_runner.h"

#include <gtest/gtest.h>

#include "app/converter/filetype_table.h"
#include "app/converter/job_records.h"
#include "engine_support.h"

using namespace brivane;
using brivane::testing::FakeExecutor;
using brivane::testing::script_error;

namespace {

class Scripts : public ::testing::Test {
 protected:
  // Target paths and formats travel as two parallel lists: entries at the same index belong
  // together, so both grow in the same loop pass. With no targets the job still yields a script,
  // which just opens and closes the source.
  RecordRef job(Value app, const std::string& src,
                std::vector<std::pair<std::string, std::string>> targets) {
    auto paths = make_list();
    auto formats = make_list();
    for (const auto& [path, type] : targets) {
      paths->push_back(path);
      formats->push_back(Value(table->find(type)));
    }
    return jobs::make_conversion_job(std::move(app), src, table->filetype_for_path(src), paths,
                                     formats);
  }
  std::shared_ptr<FiletypeTable> table = Filetype::yaml_filetypes();
  // Must stay declared before runner: members are initialised in declaration order, and runner's
  // initialiser reads this pointer.
  std::shared_ptr<FakeExecutor> executor = std::make_shared<FakeExecutor>();
  ScriptRunner runner{executor};
};

}  // namespace

TEST_F(Scripts, OneScriptPerApplicationInOrderOfFirstArrival) {
  runner.add_file(
      job("Pages.app", "/in/a.docx", {{"/out/a.pages", "pages"}, {"/out/a.pdf", "pdf"}}));
  runner.add_file(job("Keynote.app", "/in/s.pptx", {}));
  runner.add_file(
      job("Pages.app", "/in/b.pages", {{"/out/b.docx", "word"}, {"/out/b.rtf", "rtf"}}));
  runner.add_file(job("/opt/office/Pages.app", "/in/c.rtf", {}));
  // The count is one more than the number of scripts, not the number of jobs: three applications
  // give 3 + 1 = 4 here, and a runner without jobs gives 1.
  EXPECT_EQ(runner.count(), 4u);
  const auto scripts = runner.script_source();
  ASSERT_EQ(scripts->size(), 3u);
  EXPECT_EQ(scripts->keys()[0], Value("Pages.app"));
  EXPECT_EQ(scripts->keys()[1], Value("Keynote.app"));
  EXPECT_EQ(scripts->keys()[2], Value("/opt/office/Pages.app"));
  // Both jobs share one tell block with a single activate and quit, while open and close frame
  // each document. The .docx job saves its pages target but exports its PDF. The space after
  // "quit" is part of the expected text.
  EXPECT_EQ(
      scripts->get("Pages.app"),
      Value("tell application \"Pages.app\"\n"
            "  activate\n"
            "  open POSIX file \"/in/a.docx\"\n"
            "  save document 1 in POSIX file \"/out/a.pages\"\n"
            "  export document 1 to POSIX file \"/out/a.pdf\" as PDF\n"
            "  close document 1\n"
            "  open POSIX file \"/in/b.pages\"\n"
            "  export document 1 to POSIX file \"/out/b.docx\" as Microsoft Word\n"
            "  export document 1 to POSIX file \"/out/b.rtf\" as \n"  // a type without export class
            "  close document 1\n"
            "quit \n"
            "end tell\n"));
  EXPECT_EQ(scripts->get("Keynote.app"),
            Value("tell application \"Keynote.app\"\n  activate\n  open POSIX file \"/in/s.pptx\"\n"
                  "  close document 1\nquit \nend tell\n"));
  // Built afresh, equal each time; running leaves the jobs in place.
  EXPECT_EQ(runner.script_source()->get("Pages.app"), scripts->get("Pages.app"));

  std::vector<std::string> begun;
  int completed = 0;
  runner.set_step_begin_block([&](const std::string& name) { begun.push_back(name); });
  runner.set_process_complete_block([&] { ++completed; });
  EXPECT_EQ(runner.run(), Value(true));
  // Steps are announced by short name, so two different applications both appear as "Pages"; only
  // the script map's keys tell them apart.
  EXPECT_EQ(begun, (std::vector<std::string>{"Pages", "Keynote", "Pages"}));
  EXPECT_EQ(completed, 1);
  ASSERT_EQ(executor->scripts.size(), 3u);
  EXPECT_EQ(executor->scripts[1], scripts->get("Keynote.app").as_text());
  EXPECT_EQ(runner.config().size(), 3u);
}

TEST_F(Scripts, PathsEnterScriptsInQuotedForm) {
  // In the raw strings a backslash is a literal character, so a real tab on the left is expected
  // as the two characters \t on the right. A # is escaped before a brace, giving \#{x}, but #1
  // stays as it is.
  const std::pair<std::string, std::string> cases[] = {
      {"/in/say \"hi\".docx", R"("/in/say \"hi\".docx")"},
      {"/in/back\\slash.docx", R"("/in/back\\slash.docx")"},
      {"/in/#{x}.docx", R"("/in/\#{x}.docx")"},
      {"/in/#1.docx", R"("/in/#1.docx")"},
      {"/in/tab\there.docx", R"("/in/tab\there.docx")"},
      {"/in/line\nfeed.docx", R"("/in/line\nfeed.docx")"},
      {"/in/Résumé it's.docx", "\"/in/Résumé it's.docx\""},
  };
  for (const auto& [path, quoted] : cases) {
    // A fresh runner per case keeps the script to one document; the fixture's runner would gather
    // all seven under "Pages.app".
    ScriptRunner one(executor);
    one.add_file(job("Pages.app", path, {}));
    EXPECT_EQ(one.script_source()->get("Pages.app").as_text(),
              "tell application \"Pages.app\"\n  activate\n  open POSIX file " + quoted +
                  "\n  close document 1\nquit \nend tell\n")
        << path;
  }
}

TEST_F(Scripts, ShortNamesOfApplications) {
  // The last path component counts, a trailing slash is ignored and the .app ending is dropped,
  // except where that would leave an empty name.
  const std::pair<std::string, std::string> cases[] = {
      {"Pages.app", "Pages"},
      {"Numbers.app", "Numbers"},
      {"/Applications/Keynote.app/", "Keynote"},
      {"/usr/bin/soffice", "soffice"},
      {"/x/.app", ".app"},
      {"Pages", "Pages"},
  };
  for (const auto& [app, name] : cases) EXPECT_EQ(ScriptRunner::short_app_name(app), name) << app;
}

TEST_F(Scripts, NoJobsRunNothing) {
  int completed = 0;
  runner.set_process_complete_block([&] { ++completed; });
  EXPECT_EQ(runner.count(), 1u);
  EXPECT_TRUE(runner.script_source()->empty());
  EXPECT_EQ(runner.run(), Value(true));
  EXPECT_EQ(completed, 1);
  EXPECT_TRUE(executor->scripts.empty());
}

TEST_F(Scripts, TheResultIsTheLastFailureAndEveryFailureIsKept) {
  runner.add_file(job("Pages.app", "/in/a.docx", {{"/out/a.pages", "pages"}}));
  runner.add_file(job("Numbers.app", "/in/n.xlsx", {}));
  runner.add_file(job("Keynote.app", "/in/k.pptx", {}));
  // Each answer call covers one script, in run order: Pages gets two failures, Numbers none,
  // Keynote one. That makes three kept errors, 2 + 0 + 1, and the last of them becomes the result.
  executor->answer({script_error("first"), script_error("second")});  // one script, two failures
  executor->answer({});
  executor->answer({script_error("third", "Keynote", -43)});
  ::testing::internal::CaptureStdout();
  const Value result = runner.run();
  const std::string out = ::testing::internal::GetCapturedStdout();

  ASSERT_TRUE(result.is_record());
  const Record& record = *result.as_record();
  EXPECT_EQ(record.get("NSAppleScriptErrorMessage"), Value("third"));
  EXPECT_EQ(record.get("NSAppleScriptErrorBriefMessage"), Value("brief third"));
  EXPECT_EQ(record.get("NSAppleScriptErrorNumber"), Value(-43));
  EXPECT_EQ(record.get("NSAppleScriptErrorAppName"), Value("Keynote"));
  EXPECT_EQ(record.get("NSAppleScriptErrorRange"), Value("{12, 30}"));
  const Value code = record.get(Symbol("script_code"));
  ASSERT_TRUE(code.is_record());
  EXPECT_EQ(code.as_record()->size(), 3u);
  EXPECT_EQ(code.as_record()->get("Numbers.app"), runner.script_source()->get("Numbers.app"));

  ASSERT_EQ(runner.errors().size(), 3u);
  EXPECT_EQ(runner.errors()[0]->get("NSAppleScriptErrorMessage"), Value("first"));
  EXPECT_EQ(runner.errors()[1]->get("NSAppleScriptErrorMessage"), Value("second"));
  EXPECT_TRUE(runner.errors()[2]->get("NSAppleScriptErrorMessage") == Value("third"));
  EXPECT_EQ(executor->scripts.size(), 3u);
  EXPECT_EQ(out.substr(0, out.find('[')),
            "ScriptRunner::execute_app_script encountered error\n\tthird\n\t");
  EXPECT_NE(out.find("[\"Pages.app\", \"tell application \\\"Pages.app\\\"\\n  activate\\n"),
            std::string::npos);

  // A later success does not clear an earlier failure.
  executor->answer({script_error("only")});
  ::testing::internal::CaptureStdout();
  // One answer is queued for three scripts, so the other two succeed and the result is still the
  // first script's failure. The error list falls from three to one because each run starts it
  // afresh.
  const Value again = runner.run();
  ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(again.as_record()->get("NSAppleScriptErrorMessage"), Value("only"));
  EXPECT_EQ(runner.errors().size(), 1u);
}

TEST_F(Scripts, RunWithTheScriptsBuiltBeforeRunsThemAndReportsThatVeryMap) {
  runner.add_file(job("Pages.app", "/in/a.docx", {{"/out/a.pages", "pages"}}));
  const RecordRef scripts = runner.script_source();
  executor->answer({script_error("failed")});
  ::testing::internal::CaptureStdout();
  const Value result = runner.run(scripts);
  ::testing::internal::GetCapturedStdout();
  ASSERT_EQ(executor->scripts.size(), 1u);
  EXPECT_EQ(executor->scripts[0], scripts->get("Pages.app").as_text());
  ASSERT_TRUE(result.is_record());
  // Compares the references without dereferencing them, since the result should carry the map
  // passed in, not a rebuilt one.
  EXPECT_EQ(result.as_record()->get(Symbol("script_code")).as_record(), scripts);
}

TEST_F(Scripts, JobsWithoutApplicationGetNoScriptAndStopNoOther) {
  runner.add_file(job(Value(), "/in/a.docx", {{"/out/a.pages", "pages"}}));
  runner.add_file(job("Pages.app", "/in/b.docx", {}));
  runner.add_file(job(Value(), "/in/c.docx", {}));
  EXPECT_EQ(runner.count(), 2u);
  const auto scripts = runner.script_source();
  ASSERT_EQ(scripts->size(), 1u);
  EXPECT_EQ(scripts->keys()[0], Value("Pages.app"));
  const auto orphans = runner.jobs_without_application();
  ASSERT_EQ(orphans.size(), 2u);
  EXPECT_EQ(orphans[1]->get(Symbol("src_path")), Value("/in/c.docx"));
  // Jobs without an application do not turn the result into a failure; a caller learns of them
  // through jobs_without_application, which keeps their order of arrival.
  EXPECT_EQ(runner.run(), Value(true));
  EXPECT_EQ(executor->scripts.size(), 1u);
}
