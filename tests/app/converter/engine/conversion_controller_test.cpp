/*
 * Runs the conversion controller from end to end over real temporary folders with a faked script
 * executor, and checks what a run plans, copies, scripts, reports and logs. The Run fixture puts
 * formats, switches and dropped entries into a ConverterConfig, convert_fileobjects reads them
 * from there, and describe turns the planned job records into short lines to compare. Settings and
 * dropped entries must therefore be in place before the run. Some tests also ask RunForecast first
 * and compare its counts with the scripts the run then sends. Unless a test asks for it, the fake
 * executor writes no output, so converted names are still free on a second run.
 */
#include "app/converter/conversion_controller.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include "support/temp_dir.h"

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "app/converter/conversion_controller_oracle.h"
#include "app/converter/conversion_log.h"
#include "app/converter/converter_config.h"
#include "app/converter/job_records.h"
#include "app/converter/run_forecast.h"
#include "app/views/file_table_view/qv_file_data_object.h"
#include "engine_support.h"
#include "platform/foundation/file_system.h"
#include "platform/runtime/text_forms.h"
#include "support/unprivileged.h"

using namespace brivane;
using namespace brivane::testing;

namespace {

// Format codes as the export_formats setting holds them. The expected jobs show their effect: 1
// gives .pdf, 3 the iWork kind of a document and 4 its Office kind.
constexpr std::int64_t kPdf = 1, kIwork = 3, kOffice = 4;

// A job in short form: "copy <src> -> <trg>" or "convert <src> by <app> -> <trg>, <trg>", paths
// relative to the test folder.
std::string describe(const Record& job, const std::string& root) {
  // The slash is part of the compared prefix, so a path in a sibling folder whose name merely
  // starts like root stays whole.
  auto rel = [&](const std::string& p) {
    return p.starts_with(root + "/") ? p.substr(root.size() + 1) : p;
  };
  // A copy job is told by its single trg_path; a conversion has a trg_paths list and an app
  // instead.
  if (job.contains(Symbol("trg_path")))
    return "copy " + rel(jobs::text_field(job, "src_path")) + " -> " +
           rel(jobs::text_field(job, "trg_path"));
  std::string out = "convert " + rel(jobs::text_field(job, "src_path")) + " by " +
                    to_s(job.get(Symbol("app"))) + " ->";
  const ListRef targets = jobs::list_field(job, "trg_paths");
  // The space goes before each target, so a job without targets ends in "->".
  for (const auto& p : *targets) out += " " + rel(p.as_text());
  return out;
}

// Gives each test its own folder, services, controller and settings. Members are destroyed in
// reverse order, so the controller goes before the services it was built on, and the folder goes
// last.
class Run : public ::testing::Test {
 protected:
  void SetUp() override {
    // Links in the temporary path are resolved here, so that paths built from root match those the
    // run has resolved.
    root = std::filesystem::canonical(tmp.path()).string();
    tmp.mkdir("out");
    config->set("trg_dir", root + "/out");
    controller.set_progress_bar_controller(&progress);
    // The installed oracle is global to the process, while this one belongs to the fixture;
    // TearDown has to take it back before the fixture is destroyed.
    ConvertibilityOracle::install(&oracle);
  }
  void TearDown() override { ConvertibilityOracle::install(nullptr); }

  // The order of the formats matters: targets of a document are planned in this order. The
  // switches are stored as 1 and 0, as a checkbox would leave them.
  void settings(std::vector<std::int64_t> formats, bool rebuild, bool copy) {
    auto list = make_list();
    for (auto f : formats) list->push_back(f);
    config->set("export_formats", Value(list));
    config->set("rebuild_struct", rebuild ? 1 : 0);
    config->set("copy_nonconvertible_files", copy ? 1 : 0);
  }
  // Replaces the whole source list with entries for the given paths, which are relative to the
  // test folder.
  void drop(const std::vector<std::string>& paths) {
    auto list = make_list();
    for (const auto& p : paths) list->push_back(Value(QVFileDataObject::create(root + "/" + p)));
    config->set("src_files", Value(list));
  }
  // Reads the plan of the fixture's own controller only; tests that make a second controller
  // describe its jobs themselves.
  std::vector<std::string> jobs() const {
    std::vector<std::string> out;
    for (const auto& job : controller.log_configs()) out.push_back(describe(*job, root));
    return out;
  }
  bool is_dir(const std::string& rel) const { return fs::is_directory(root + "/" + rel); }

  TempDir tmp;
  std::string root;
  FakeServices services;
  ConversionController controller{services};
  // The oracle gets a function that returns the controller and reaches it through that.
  ConversionControllerOracle oracle{[this]() -> ConversionController& { return controller; }};
  RecordingProgress progress;
  std::shared_ptr<ConverterConfig> config = std::make_shared<ConverterConfig>();
};

}  // namespace

TEST_F(Run, FromDropListToLogText) {
  tmp.write("in/a.docx", "A");
  tmp.write("in/R/S/b.pages", "B");
  tmp.write("in/notes.txt", "N");
  tmp.write("in/c.xlsx", "C");
  tmp.write("in/f.pptx", "F");
  settings({kOffice, kPdf}, true, true);
  drop({"in/a.docx", "in/R", "in/notes.txt", "in/c.xlsx", "in/f.pptx"});
  controller.convert_fileobjects(config);

  // A document already of a requested kind is copied for that format and converted for the others,
  // so a.docx gives a copy and a PDF. Of the dropped folder R only its subfolder S is rebuilt, so
  // b.pages lands in out/S and not in out/R/S.
  EXPECT_EQ(jobs(), (std::vector<std::string>{
                        "copy in/a.docx -> out/a.docx",  // a Word document has no Office target
                        "convert in/a.docx by Pages.app -> out/a.pdf",
                        "convert in/R/S/b.pages by Pages.app -> out/S/b.docx out/S/b.pdf",
                        "copy in/notes.txt -> out/notes.txt",
                        "copy in/c.xlsx -> out/c.xlsx",
                        "convert in/c.xlsx by Numbers.app -> out/c.pdf",
                        "copy in/f.pptx -> out/f.pptx",
                        "convert in/f.pptx by Keynote.app -> out/f.pdf",
                    }));
  EXPECT_TRUE(is_dir("out/S"));
  EXPECT_FALSE(is_dir("out/R"));
  EXPECT_EQ(read_file(root + "/out/a.docx"), "A");
  EXPECT_EQ(read_file(root + "/out/notes.txt"), "N");

  const auto& executed = services.executor->scripts;
  // Four documents give three scripts, one per application, because a.docx and b.pages both go to
  // Pages.
  ASSERT_EQ(executed.size(), 3u);
  // Each document is closed before the next is opened, so "document 1" in an export line means the
  // one just opened.
  EXPECT_EQ(executed[0],
            "tell application \"Pages.app\"\n  activate\n"
            "  open POSIX file \"" +
                root +
                "/in/a.docx\"\n"
                "  export document 1 to POSIX file \"" +
                root +
                "/out/a.pdf\" as PDF\n"
                "  close document 1\n"
                "  open POSIX file \"" +
                root +
                "/in/R/S/b.pages\"\n"
                "  export document 1 to POSIX file \"" +
                root +
                "/out/S/b.docx\" as Microsoft Word\n"
                "  export document 1 to POSIX file \"" +
                root +
                "/out/S/b.pdf\" as PDF\n"
                "  close document 1\nquit \nend tell\n");
  EXPECT_TRUE(executed[1].starts_with("tell application \"Numbers.app\""));
  EXPECT_TRUE(executed[2].starts_with("tell application \"Keynote.app\""));

  const std::string copied = QVLocalizationModule::loc_str("copy_complete");
  auto begun = [](const char* app) {
    return "label " + QVLocalizationModule::loc_str("conversion_step_begin %@", app);
  };
  // Copying and scripting each reset the bar and set their own range. The first range is the four
  // copies, the second the four documents: Pages moves it by its two documents to 2, then Numbers
  // to 3 and Keynote to 4.
  EXPECT_EQ(progress.events, (std::vector<std::string>{
                                 "reset",
                                 "determinate",
                                 "interval 0 4",
                                 "value 1",
                                 "label " + root + "/in/a.docx",
                                 "value 2",
                                 "label " + root + "/in/notes.txt",
                                 "value 3",
                                 "label " + root + "/in/c.xlsx",
                                 "value 4",
                                 "label " + root + "/in/f.pptx",
                                 "label " + copied,
                                 "reset",
                                 "determinate",
                                 "interval 0 4",
                                 begun("Pages"),
                                 "at 2",
                                 begun("Numbers"),
                                 "at 3",
                                 begun("Keynote"),
                                 "at 4",
                             }));
  EXPECT_EQ(services.assistant.step, 4);
  // The stand-in engine wrote nothing: every document lacks its output; the copies are there.
  const RunSummary& summary = controller.logger()->summary();
  EXPECT_EQ(summary.documents, 4u);
  EXPECT_EQ(summary.documents_failed, 4u);
  EXPECT_EQ(summary.copies, 4u);
  EXPECT_EQ(summary.copies_failed, 0u);
  // The counts are unsigned, so a sum of zero means that each of them is zero.
  EXPECT_EQ(summary.left_out + summary.skipped + summary.other_failures, 0u);

  const auto& log = *controller.logger();
  EXPECT_EQ(log.converter_config(), config);
  // The plain value true means that no script failed; after a failure this holds an error record
  // instead.
  EXPECT_EQ(log.error(), Value(true));
  // The scripts are listed in the order they ran, which is the order the log prints them in.
  auto scripts = make_record(
      {{"Pages.app", executed[0]}, {"Numbers.app", executed[1]}, {"Keynote.app", executed[2]}});
  EXPECT_EQ(log.to_s(), "ConverterConfig:\n" + config->to_s() + "\n\n\n\n" +
                            ConversionLog::script_map_text(*scripts) + "\n\n\n\n" +
                            log.error_view()->description() + "No NSAppleScriptError received!");
}

TEST_F(Run, TheScriptPhaseCountsEachFinishedDocumentAsOneStep) {
  tmp.write("in/a.pages", "A");
  tmp.write("in/b.pages", "B");
  tmp.write("in/c.key", "C");
  tmp.write("in/notes.txt", "N");
  settings({kPdf}, false, false);
  drop({"in/a.pages", "in/b.pages", "in/c.key", "in/notes.txt"});
  // The fake now reports each document as finished, and the next switch makes it write the
  // targets, so that the summary counts no document as failed.
  services.executor->finish_documents = true;
  services.executor->write_targets = true;
  controller.convert_fileobjects(config);

  auto finished = [](const char* app, const char* name, const char* n, const char* m) {
    return "label " + QVLocalizationModule::loc_str("conversion_document_finished %@ %@ %@ %@", app,
                                                    name, n, m);
  };
  auto begun = [](const char* app) {
    return "label " + QVLocalizationModule::loc_str("conversion_step_begin %@", app);
  };
  // Skips the copying phase. With no file to copy it leaves four events: reset, determinate, the
  // interval and the label at its end.
  const std::vector<std::string> scripts(progress.events.begin() + 4, progress.events.end());
  // The range is 3 because notes.txt is no document. The bar moves before the label changes, and
  // each label counts within its own application: a.pages is 1 of 2 at step 1, while c.key is 1 of
  // 1 at step 3. The closing "at 3" moves nothing further.
  EXPECT_EQ(scripts,
            (std::vector<std::string>{"reset", "determinate", "interval 0 3", begun("Pages"),
                                      "at 1", finished("Pages", "a.pages", "1", "2"), "at 2",
                                      finished("Pages", "b.pages", "2", "2"), begun("Keynote"),
                                      "at 3", finished("Keynote", "c.key", "1", "1"), "at 3"}));
  // Once the run is over, a document the executor tells of moves nothing.
  const std::size_t events = progress.events.size();
  services.executor->tell(root + "/in/late.pages");
  EXPECT_EQ(progress.events.size(), events);
  const RunSummary& summary = controller.logger()->summary();
  EXPECT_EQ(summary.documents, 3u);
  EXPECT_EQ(summary.documents_failed, 0u);
  // Copying is off and a text file cannot be converted, so notes.txt is counted as left out.
  EXPECT_EQ(summary.left_out, 1u);
}

TEST_F(Run, FailedCopiesScriptsAndMissingApplicationsAreAllLogged) {
  tmp.write("in/a.docx");
  tmp.write("in/b.pages");
  tmp.write("in/c.xlsx");
  tmp.write("in/d.docx");
  ASSERT_EQ(::mkfifo((root + "/in/pipe").c_str(), 0600), 0);  // cannot be copied, even by root
  // The empty path leaves c.xlsx without an application. The other entry sends .pages files to
  // Keynote, so b.pages runs in a different script than the two Word documents.
  services.user_defaults.register_defaults(
      Record{{"org.brivane.Brivane.app_path_excel", Value()},
             {"org.brivane.Brivane.app_path_pages", "Keynote.app"}});
  settings({kPdf}, false, true);
  drop({"in/pipe", "in/a.docx", "in/c.xlsx", "in/b.pages", "in/d.docx"});
  // Each answer serves one script, in the order they run. The Pages script comes first, because
  // a.docx was dropped before b.pages, and fails twice; the Keynote script then fails once.
  services.executor->answer(
      {script_error("cannot open", "Pages"), script_error("cannot export", "Pages")});
  services.executor->answer({script_error("cannot start", "Keynote", -600)});
  ::testing::internal::CaptureStdout();
  ::testing::internal::CaptureStderr();
  controller.convert_fileobjects(config);
  const std::string err = ::testing::internal::GetCapturedStderr();
  const std::string out = ::testing::internal::GetCapturedStdout();

  const auto& log = *controller.logger();
  // Jobs that never reached a script are listed here: the failed copy and the document without an
  // application. Script failures are kept apart in script_errors.
  EXPECT_EQ(log.failed_jobs(),
            (std::vector<std::string>{
                "copy \"" + root + "/in/pipe\" to \"" + root + "/out/pipe\": not a regular file",
                "no application for \"" + root + "/in/c.xlsx\" (app_path_excel)",
            }));
  EXPECT_NE(err.find("could not copy"), std::string::npos);
  EXPECT_NE(err.find("no application for"), std::string::npos);
  // Both applications' scripts ran; the result is the last failure, every failure is kept.
  ASSERT_EQ(services.executor->scripts.size(), 2u);
  ASSERT_TRUE(log.error().is_record());
  EXPECT_EQ(log.error().as_record()->get("NSAppleScriptErrorMessage"), Value("cannot start"));
  // Two errors from the Pages script and one from the Keynote script.
  ASSERT_EQ(log.script_errors().size(), 3u);
  const std::string text = log.to_s();
  // The last error is printed in full as the result, and those before it appear under their own
  // heading.
  EXPECT_NE(text.find("FAILED JOBS\ncopy"), std::string::npos);
  EXPECT_NE(text.find("NSAppleScriptErrorMessage: cannot start"), std::string::npos);
  EXPECT_NE(text.find("EARLIER SCRIPT ERRORS\n\tbrief cannot open"), std::string::npos);
  EXPECT_NE(text.find("NSAppleScriptErrorMessage: cannot export"), std::string::npos);
  EXPECT_NE(out.find("ScriptRunner::execute_app_script encountered error"), std::string::npos);
  EXPECT_EQ(services.assistant.step, 4);
  EXPECT_EQ(progress.value, 3);  // two scripts and the end
}

// An application that the scripts cannot find or start is named in the log by the paths that
// name it: which key, what it names and why, in the checker's words where it has them, else in
// the failure's. Other failures name no application path.
TEST_F(Run, AnApplicationPathThatCannotConvertIsNamedWithWhatItNamesAndWhy) {
  for (const char* name : {"a.pages", "b.rtf", "c.numbers", "d.docx", "e.key"})
    tmp.write(std::string("in/") + name);
  const std::string notes = root + "/notes.txt";
  const std::string office = "/opt/office/program/soffice";
  // Two keys name the same file, so a.pages and b.rtf share one script, yet each key must get its
  // own entry in the log.
  services.user_defaults.register_defaults(
      Record{{"org.brivane.Brivane.app_path_pages", notes},
             {"org.brivane.Brivane.app_path_rtf", notes},
             {"org.brivane.Brivane.app_path_numbers", office}});
  // Gives the checker words for notes.txt only. For soffice it has none, so the reason has to come
  // from the script error.
  services.refusals[notes] = "there is no program at that path";
  settings({kPdf}, false, false);
  drop({"in/a.pages", "in/b.rtf", "in/c.numbers", "in/d.docx", "in/e.key"});
  // One script per application, in the order of their first documents.
  services.executor->answer({script_error("not an office", "notes.txt", -10814)});
  // The expected reason is this error's brief text without the full stops and line break at its
  // end: "it failed.\n." becomes "it failed".
  services.executor->answer(
      {script_error("soffice could not be started: it failed.\n.", "soffice", -10810)});
  // The errors of Pages and Keynote are ordinary failures; they add no entry to the three expected
  // ones.
  services.executor->answer({script_error("cannot open", "Pages", -1728)});
  services.executor->answer({script_error("cannot open", "Keynote", -10000)});
  ::testing::internal::CaptureStdout();
  ::testing::internal::CaptureStderr();
  controller.convert_fileobjects(config);
  const std::string err = ::testing::internal::GetCapturedStderr();
  ::testing::internal::GetCapturedStdout();

  using Unusable = ConversionLog::UnusableApplication;
  const auto& log = *controller.logger();
  const std::vector<Unusable> expected{
      {"app_path_pages", notes, "there is no program at that path"},
      {"app_path_rtf", notes, "there is no program at that path"},
      {"app_path_numbers", office, "brief soffice could not be started: it failed"},
  };
  ASSERT_EQ(log.unusable_applications().size(), expected.size());
  // Rebuilds the log section from the single texts: the first follows the heading directly, each
  // later one a line break and a tab. The same texts must also have gone to the error output.
  std::string section = "UNUSABLE APPLICATION PATHS\n";
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const Unusable& got = log.unusable_applications()[i];
    EXPECT_EQ(got.key, expected[i].key);
    EXPECT_EQ(got.application, expected[i].application);
    EXPECT_EQ(got.reason, expected[i].reason);
    const std::string text = ConversionLog::unusable_application_text(got);
    EXPECT_NE(err.find(text), std::string::npos) << text;
    section += (i ? "\n\t" : "") + text;
  }
  EXPECT_EQ(ConversionLog::unusable_application_text(expected[0]),
            "The application path for \u201cWord processor\u201d (app_path_pages) names \u201c" +
                notes + "\u201d, which cannot convert: there is no program at that path.");
  EXPECT_NE(log.to_s().find(section + "\n"), std::string::npos) << log.to_s();
  // All five documents count as failed, since none has an output on disk, whatever the reason was.
  EXPECT_EQ(log.summary().documents_failed, 5u);
}

TEST_F(Run, ATargetFolderInsideADroppedFolderIsNotWalkedButItsFilesAreLogged) {
  tmp.write("in/R/S/x.docx");
  tmp.write("in/R/out/old.docx");  // output of an earlier run
  tmp.write("in/R/out/T/older.txt");
  // The target folder lies inside the dropped folder, so a plain walk would take the output of
  // earlier runs as new input.
  config->set("trg_dir", root + "/in/R/out");
  settings({kIwork}, true, true);
  drop({"in/R"});
  // The forecast must leave out the target folder as the run does: old.docx would otherwise make
  // the count 2.
  EXPECT_EQ(RunForecast(controller).documents_per_application(*config),
            (std::vector<ApplicationDocuments>{{"Pages.app", 1}}));
  controller.convert_fileobjects(config);
  EXPECT_EQ(jobs(),
            std::vector<std::string>{"convert in/R/S/x.docx by Pages.app -> in/R/out/S/x.pages"});
  EXPECT_TRUE(is_dir("in/R/out/S"));
  // This folder would appear if the target folder were itself rebuilt as a subfolder of R.
  EXPECT_FALSE(is_dir("in/R/out/out"));
  // Nothing is left out without a word.
  const auto& skipped = controller.logger()->skipped_inputs();
  // Compared as sets, so that the order in which the folder is walked does not matter.
  EXPECT_EQ(
      std::set<std::string>(skipped.begin(), skipped.end()),
      (std::set<std::string>{"\"" + root + "/in/R/out/old.docx\" (inside the target folder)",
                             "\"" + root + "/in/R/out/T/older.txt\" (inside the target folder)"}));
  EXPECT_NE(controller.logger()->to_s().find("SKIPPED FILES\n\"" + root + "/in/R/out/"),
            std::string::npos);
}

// A folder the user may not read holds files the run cannot convert: the log says so, and the
// result page shows that not everything went well.
TEST_F(Run, AFolderThatCannotBeReadIsAFailureNotASilentGap) {
  tmp.write("in/locked/a.docx");
  tmp.write("in/b.docx");
  settings({kPdf}, false, false);
  // Mode 0 does not keep root out, so the body runs without root's rights. The mode is set back at
  // its end, so that the folder can be cleaned up afterwards.
  brivane::testing::run_unprivileged(root, [&] {
    ::chmod((root + "/in/locked").c_str(), 0);
    drop({"in"});
    // The forecast passes over the locked folder without failing and counts only b.docx; the run
    // then reports the folder as a failed job.
    EXPECT_EQ(RunForecast(controller).documents_per_application(*config),
              (std::vector<ApplicationDocuments>{{"Pages.app", 1}}));
    controller.convert_fileobjects(config);
    EXPECT_EQ(jobs(), std::vector<std::string>{"convert in/b.docx by Pages.app -> out/b.pdf"});
    EXPECT_EQ(controller.logger()->failed_jobs(),
              std::vector<std::string>{"cannot read the folder \"" + root +
                                       "/in/locked\": Permission denied"});
    ::chmod((root + "/in/locked").c_str(), 0755);
  });
}

TEST_F(Run, EachSourceIsPlannedOnceHoweverManyDroppedEntriesReachIt) {
  tmp.write("in/R/a.docx", "A");
  tmp.write("in/R/notes.txt", "N");
  tmp.write("in/R/Deck.key/Index.zip", "K");
  std::filesystem::create_directory_symlink(root + "/in/R", root + "/in/link");
  // The files lie directly in R and in no subfolder of it, so the plan must be the same with and
  // without the rebuilt structure.
  for (const bool rebuild : {false, true}) {
    settings({kIwork, kPdf}, rebuild, true);
    // Seven entries lead to only three sources. They are reached directly, through their folder,
    // through a link to that folder and by a path spelled with "./".
    drop({"in/R", "in/R/a.docx", "in/link/a.docx", "in/R/notes.txt", "in/link", "in/R/Deck.key",
          "in/R/./Deck.key"});
    ConversionController run(services);
    run.convert_fileobjects(config);
    std::vector<std::string> planned;
    for (const auto& job : run.log_configs()) planned.push_back(describe(*job, root));
    EXPECT_EQ(planned, (std::vector<std::string>{
                           "copy in/R/Deck.key -> out/Deck.key",
                           "convert in/R/Deck.key by Keynote.app -> out/Deck.pdf",
                           "copy in/R/notes.txt -> out/notes.txt",
                           "convert in/R/a.docx by Pages.app -> out/a.pages out/a.pdf",
                       }))
        << rebuild;
    EXPECT_EQ(read_file(root + "/out/notes.txt"), "N");
    // The copies are really on disk, so without this the second round would find the names taken
    // and number them.
    std::filesystem::remove_all(root + "/out");
    tmp.mkdir("out");
  }
}

TEST_F(Run, NamesThatAreNotUtf8KeepTheirBytes) {
  // The byte E9 followed by a full stop is not valid UTF-8. A hex escape takes in every hex digit
  // after it, so it ends correctly here only because "." and "t" are none; before a letter from a
  // to f the literal would have to be split.
  tmp.write("in/caf\xE9.docx", "C");
  tmp.write("in/a.docx\n", "L");
  tmp.mkdir("out/\xE9t\xE9");
  config->set("trg_dir", root + "/out/\xE9t\xE9");
  settings({kPdf}, false, true);
  drop({"in/caf\xE9.docx", "in/a.docx\n"});
  controller.convert_fileobjects(config);
  EXPECT_EQ(jobs(), (std::vector<std::string>{
                        "convert in/caf\xE9.docx by Pages.app -> out/\xE9t\xE9/caf\xE9.pdf",
                        "copy in/a.docx\n -> out/\xE9t\xE9/a.docx\n",  // not a Word document
                    }));
  EXPECT_EQ(read_file(root + "/out/\xE9t\xE9/a.docx\n"), "L");
  EXPECT_TRUE(controller.logger()->failed_jobs().empty());
}

// The number goes between name and ending. A takes f.pdf and B takes 01; for C the name with 02 is
// already on disk, so it gets 03, and D gets 04.
TEST_F(Run, RepeatedNamesAreNumberedInOrderAndAfreshEachRun) {
  for (const char* folder : {"in/A/", "in/B/", "in/C/", "in/D/"})
    tmp.write(folder + std::string("f.docx"));
  tmp.write("out/f 02.pdf", "on disk");
  settings({kPdf}, false, false);
  drop({"in/A", "in/B", "in/C", "in/D"});
  const std::vector<std::string> expected = {
      "convert in/A/f.docx by Pages.app -> out/f.pdf",
      "convert in/B/f.docx by Pages.app -> out/f 01.pdf",
      "convert in/C/f.docx by Pages.app -> out/f 03.pdf",
      "convert in/D/f.docx by Pages.app -> out/f 04.pdf",
  };
  controller.convert_fileobjects(config);
  EXPECT_EQ(jobs(), expected);
  controller.convert_fileobjects(config);  // the fake office wrote nothing: the same plan
  EXPECT_EQ(jobs(), expected);
}

TEST_F(Run, StagingFoldersOfDeadRunsAreCleared) {
  // A child that has ended and been waited for leaves a process number that no running process
  // holds, which is what marks a staging folder as dead.
  const pid_t child = ::fork();
  // _exit leaves at once, without running the test program's exit handlers or flushing its buffers
  // a second time.
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);
  char dead[64], alive[64];
  // The process number is padded to ten digits, so 1234 gives .brivane-0000001234-AbC123. That
  // makes 26 characters, well within the buffer.
  std::snprintf(dead, sizeof dead, ".brivane-%010d-AbC123", int(child));
  std::snprintf(alive, sizeof alive, ".brivane-%010d-AbC123", int(::getpid()));
  tmp.write("in/R/A/x.txt");
  // Leftovers are placed in the target folder and in a subfolder the run writes to, as both have
  // to be cleared.
  for (const char* folder : {"out/", "out/A/"}) {
    tmp.write(folder + std::string(dead) + "/item", "partial");
    tmp.write(folder + std::string(alive) + "/item", "in use");
  }
  settings({kPdf}, true, true);
  drop({"in/R"});
  controller.convert_fileobjects(config);
  EXPECT_FALSE(fs::exists(root + "/out/" + dead));
  EXPECT_FALSE(fs::exists(root + "/out/A/" + dead));
  // This folder carries the number of the test process itself, which is running, so its content
  // may still be in use.
  EXPECT_TRUE(fs::exists(root + "/out/" + alive));
  EXPECT_EQ(read_file(root + "/out/A/x.txt"), "x");
}

TEST_F(Run, FoldersAreRebuiltOnlyWhenAskedAndMadeOnce) {
  // Both R and Q have a subfolder A. They share one out/A, and the documents from both end up
  // there.
  tmp.write("in/R/A/B/x.docx");
  tmp.write("in/Q/A/y.docx");
  tmp.mkdir("in/R/Empty");
  tmp.mkdir("in/Dropped empty");
  tmp.write("in/only files/z.docx");
  settings({kIwork}, true, false);
  drop({"in/R", "in/Q", "in/Dropped empty", "in/only files"});
  controller.convert_fileobjects(config);
  EXPECT_TRUE(is_dir("out/A/B"));
  EXPECT_TRUE(is_dir("out/Empty"));
  // A dropped folder is never made in the target folder itself, only its subfolders are; z.docx
  // therefore lands directly in out.
  EXPECT_FALSE(is_dir("out/Dropped empty"));
  EXPECT_FALSE(is_dir("out/only files"));
  const auto planned = jobs();
  EXPECT_EQ(std::set<std::string>(planned.begin(), planned.end()),
            (std::set<std::string>{"convert in/R/A/B/x.docx by Pages.app -> out/A/B/x.pages",
                                   "convert in/Q/A/y.docx by Pages.app -> out/A/y.pages",
                                   "convert in/only files/z.docx by Pages.app -> out/z.pages"}));

  // Structure not rebuilt: no folder, every target directly in the target folder.
  TempDir other;
  const std::string out2 = std::filesystem::canonical(other.path()).string();
  config->set("trg_dir", out2);
  settings({kIwork}, false, false);
  ConversionController second(services);
  second.convert_fileobjects(config);
  // No folder was made, and the fake executor writes no documents, so the target folder must still
  // be empty.
  EXPECT_TRUE(std::filesystem::is_empty(out2));
  for (const auto& job : second.log_configs())
    EXPECT_EQ(fs::dirname(jobs::list_field(*job, "trg_paths")->at(0).as_text()), out2);
}

TEST_F(Run, DocumentsCopiesAliasesAndPackages) {
  tmp.write("in/one/notes.txt", "1");
  tmp.write("in/two/notes.txt", "2");
  // The length is given because the text contains zero bytes; built from the pointer alone, the
  // string would end after "book". Four letters, four zeros, four letters, four zeros and four
  // letters make 20.
  tmp.write("in/alias.docx", std::string("book\0\0\0\0mark\0\0\0\0rest", 20));
  tmp.write("in/alias.txt", std::string("book\0\0\0\0mark\0\0\0\0rest", 20));
  // Deck.key and Bundle.rtfd are folders on disk, but each is planned as one item and copied with
  // its content.
  tmp.write("in/Deck.key/Index.zip", "zip");
  tmp.write("in/Bundle.rtfd/TXT.rtf", "rtf");
  settings({kOffice, kIwork, kPdf}, false, true);
  drop({"in/one", "in/two", "in/alias.docx", "in/alias.txt", "in/Deck.key", "in/Bundle.rtfd"});
  controller.convert_fileobjects(config);
  // The alias with a document's name gets no job and is logged as skipped, while the one ending in
  // .txt is copied. The structure is not rebuilt, so both notes.txt files aim at the same name and
  // the second is numbered.
  EXPECT_EQ(jobs(),
            (std::vector<std::string>{
                "copy in/one/notes.txt -> out/notes.txt",
                "copy in/two/notes.txt -> out/notes 01.txt",  // a planned copy's target is taken
                "copy in/alias.txt -> out/alias.txt",  // not convertible: copied like any file
                "copy in/Deck.key -> out/Deck.key",    // its own kind: copied, ahead of its job
                "convert in/Deck.key by Keynote.app -> out/Deck.pptx out/Deck.pdf",
                "copy in/Bundle.rtfd -> out/Bundle.rtfd",
            }));
  const auto& log = *controller.logger();
  ASSERT_EQ(log.skipped_files().size(), 1u);
  EXPECT_NE(log.to_s().find("SKIPPED FILES\nalias\n"), std::string::npos);
  EXPECT_EQ(read_file(root + "/out/notes 01.txt"), "2");
  EXPECT_EQ(read_file(root + "/out/Deck.key/Index.zip"), "zip");
  EXPECT_EQ(read_file(root + "/out/Bundle.rtfd/TXT.rtf"), "rtf");
  EXPECT_TRUE(log.failed_jobs().empty());
}

TEST_F(Run, WithoutFormatsDocumentsAreOpenedAndClosedOnly) {
  tmp.write("in/R/A/a.docx");
  tmp.write("in/R/A/notes.txt");
  tmp.write("in/R/B/other.txt");
  settings({}, true, false);
  drop({"in/R"});
  // A run must also work without a progress bar.
  controller.set_progress_bar_controller(nullptr);
  controller.convert_fileobjects(config);
  // Nested folders still get their target folders; uncopied files get no job at all.
  EXPECT_TRUE(is_dir("out/A"));
  EXPECT_TRUE(is_dir("out/B"));
  EXPECT_EQ(jobs(), std::vector<std::string>{"convert in/R/A/a.docx by Pages.app ->"});
  EXPECT_EQ(services.executor->scripts.size(), 1u);
  // The close line follows the open line directly: with no format chosen there is nothing to
  // export.
  EXPECT_NE(services.executor->scripts[0].find("open POSIX file \"" + root +
                                               "/in/R/A/a.docx\"\n  close document 1\n"),
            std::string::npos);
  EXPECT_EQ(services.assistant.step, 4);
}

// A document whose every target is of its own kind is only copied: no script opens it. What a
// run will give each script, as counted ahead of it (for the offices started on the pages), is
// what the run's scripts then open, however the dropped entries reach the documents.
TEST_F(Run, ADocumentOnlyCopiedGetsNoScriptAndTheForecastMatchesTheScripts) {
  tmp.write("in/a.docx", "A");
  tmp.write("in/R/b.pages", "B");
  tmp.write("in/R/Deck.key/Index.zip", "K");
  tmp.write("in/R/c.docx", "C");
  tmp.write("in/notes.txt", "N");
  tmp.write("in/R/.hidden.pages", "H");  // hidden entries are not the run's
  tmp.write("in/R/.git/d.pages", "G");
  tmp.write("in/S/Bundle.rtfd/TXT.rtf", "T");  // a package: copied whole, nothing in it opened
  tmp.write("in/alias.docx", std::string("book\0\0\0\0mark\0\0\0\0rest", 20));
  std::filesystem::create_directory_symlink(root + "/in/R/Deck.key", root + "/in/S/Deck link.key");
  // One selection with the number of documents expected per application, in the order of the
  // scripts. The same numbers are checked against the forecast and against the scripts.
  struct Case {
    std::vector<std::string> dropped;  // and in/notes.txt, a file to copy
    std::vector<std::int64_t> formats;
    std::vector<ApplicationDocuments> scripts;
  };
  // Together these hold four documents: a.docx, c.docx and b.pages for Pages, and Deck.key for
  // Keynote. With Office as the only format the two Word files are copies, which leaves one
  // document for each application.
  const std::vector<std::string> files_and_folder{"in/a.docx", "in/R"};
  const std::vector<Case> cases{
      // The Word documents are copies.
      {files_and_folder, {kOffice}, {{"Pages.app", 1}, {"Keynote.app", 1}}},
      {files_and_folder, {kIwork}, {{"Pages.app", 2}}},  // the iWork ones are
      // A copy and a conversion.
      {files_and_folder, {kOffice, kIwork}, {{"Pages.app", 3}, {"Keynote.app", 1}}},
      // Without targets: opened and closed.
      {files_and_folder, {}, {{"Pages.app", 3}, {"Keynote.app", 1}}},
      // Each document once, however many dropped entries reach it.
      {{"in/a.docx", "in/R", "in/R"}, {}, {{"Pages.app", 3}, {"Keynote.app", 1}}},
      {{"in/R/c.docx", "in/R"}, {}, {{"Pages.app", 2}, {"Keynote.app", 1}}},
      // A link's target, a package whole, no alias.
      {{"in/a.docx", "in/S", "in/alias.docx"}, {}, {{"Pages.app", 1}, {"Keynote.app", 1}}},
  };
  for (const auto& c : cases) {
    settings(c.formats, false, true);
    auto dropped = c.dropped;
    dropped.push_back("in/notes.txt");
    drop(dropped);
    // Taken before the run, as the forecast has to be right without the run's own plan.
    const auto forecast = RunForecast(controller).documents_per_application(*config);
    // The executor collects scripts across runs, so those of the previous case must go first.
    services.executor->scripts.clear();
    controller.convert_fileobjects(config);
    std::vector<ApplicationDocuments> scripts;
    for (const auto& script : services.executor->scripts) {
      // The first quoted text in a script is the application's name, as in tell application
      // "Pages.app".
      const auto from = script.find('"') + 1;
      const auto application = script.substr(from, script.find('"', from) - from);
      std::size_t documents = 0;
      // Every document has one open line, so counting these lines counts the documents the script
      // opens.
      for (auto at = script.find("  open "); at != std::string::npos;
           at = script.find("  open ", at + 1))
        ++documents;
      scripts.push_back({application, documents});
    }
    std::string label;
    for (const auto format : c.formats) label += std::to_string(format) + " ";
    label += "of";
    for (const auto& path : c.dropped) label += " " + path;
    EXPECT_EQ(scripts, c.scripts) << label;
    EXPECT_EQ(forecast, c.scripts) << label;
    EXPECT_EQ(read_file(root + "/out/notes.txt"), "N");
    // Clears the copies, so that notes.txt keeps its plain name in the next case.
    std::filesystem::remove_all(root + "/out");
    tmp.mkdir("out");
  }
}

// The forecast walks the tree the run will walk: an entry the user took out of a folder shown
// in the table is in neither, and a folder the forecast looked into is listed by the run at Go
// all the same, so a document added meanwhile is converted.
TEST_F(Run, TheForecastSeesTheTreeTheRunWillSee) {
  tmp.write("in/R/a.docx");
  tmp.write("in/R/b.docx");
  tmp.write("in/Q/c.docx");
  settings({kPdf}, false, false);
  drop({"in/R", "in/Q"});
  // This is the very object in the source list for in/R, so what is deleted from it is gone for
  // the forecast and the run alike.
  auto& shown = *(*config)["src_files"]->value().as_list()->front().object_as<QVFileDataObject>();
  const List listed = *shown.children();  // taking one out changes the folder's own list
  for (const auto& entry : listed) {
    if (entry.object_as<QVFileDataObject>()->basename() == "b.docx") shown.delete_file(entry);
  }
  // a.docx and c.docx are counted; b.docx was taken out of the list, although it is still on disk.
  EXPECT_EQ(RunForecast(controller).documents_per_application(*config),
            (std::vector<ApplicationDocuments>{{"Pages.app", 2}}));
  // Added after the forecast has looked into in/Q. The run must list the folder again, and so
  // plans three documents where the forecast had two.
  tmp.write("in/Q/d.docx");
  controller.convert_fileobjects(config);
  const auto planned = jobs();
  EXPECT_EQ(std::set<std::string>(planned.begin(), planned.end()),
            (std::set<std::string>{"convert in/R/a.docx by Pages.app -> out/a.pdf",
                                   "convert in/Q/c.docx by Pages.app -> out/c.pdf",
                                   "convert in/Q/d.docx by Pages.app -> out/d.pdf"}));
}

// A tree too large to walk before a run counts as many documents for each application met, so
// that the run's offices are all started ahead; one within the bound is counted exactly.
TEST_F(Run, TheForecastWalksABoundedPartOfALargeTree) {
  tmp.write("in/a.docx");
  // Fills the folder with text files up to the limit. None is a document, so the exact count stays
  // at one.
  for (std::size_t i = 0; i < RunForecast::entries_walked_at_most; ++i)
    tmp.write("in/Big/" + std::to_string(i) + ".txt");
  settings({kPdf}, false, false);
  drop({"in/a.docx", "in/Big"});
  EXPECT_EQ(RunForecast(controller).documents_per_application(*config),
            (std::vector<ApplicationDocuments>{{"Pages.app", 1}}));
  // This one entry takes the tree over the limit. It is no document either, so only the changed
  // way of counting can raise the number.
  tmp.write("in/Big/one more.txt");
  const auto forecast = RunForecast(controller).documents_per_application(*config);
  ASSERT_EQ(forecast.size(), 1u);
  EXPECT_EQ(forecast[0].application, "Pages.app");
  // The number is no longer a count of real documents: there is still one, but the forecast must
  // give more than the limit.
  EXPECT_GT(forecast[0].documents, RunForecast::entries_walked_at_most);
}

TEST_F(Run, APlanningFailureStopsBeforeAnyCopyOrScript) {
  // first.txt is dropped ahead of the folder that fails. If copying began before the whole plan
  // was ready, it would already be in the target folder.
  tmp.write("in/first.txt");
  tmp.write("in/R/A/a.docx");
  config->set("trg_dir", root + "/missing/out");  // no parent for the rebuilt folder
  settings({kIwork}, true, true);
  drop({"in/first.txt", "in/R"});
  try {
    controller.convert_fileobjects(config);
    FAIL() << "no error";
  } catch (const Error& e) {
    EXPECT_NE(
        std::string(e.what()).find("cannot create the folder \"" + root + "/missing/out/A/\""),
        std::string::npos);
  }
  EXPECT_FALSE(fs::exists(root + "/missing/out/first.txt"));
  EXPECT_TRUE(services.executor->scripts.empty());
  // A run that gets through ends at step 4; this one stays at 3.
  EXPECT_EQ(services.assistant.step, 3);
  // The log has no settings and the bar saw no event, because the error came before either was
  // given anything.
  EXPECT_TRUE(controller.logger()->converter_config() == nullptr);
  EXPECT_TRUE(progress.events.empty());
}

TEST_F(Run, EveryRunStartsFromAFreshPlan) {
  tmp.write("in/a.docx");
  settings({kPdf}, false, true);
  drop({"in/a.docx"});
  controller.convert_fileobjects(config);
  const auto first_log = controller.logger();
  controller.convert_fileobjects(config);
  // Each run has a log of its own, so the entries of one run cannot end up in the next.
  EXPECT_NE(controller.logger(), first_log);
  // The first run's targets are not on disk (the fake executor writes nothing), so they are free.
  EXPECT_EQ(jobs(), std::vector<std::string>{"convert in/a.docx by Pages.app -> out/a.pdf"});
  // Both runs sent a script, and the two are equal; a plan carried over from the first run would
  // have added to the second.
  ASSERT_EQ(services.executor->scripts.size(), 2u);
  EXPECT_EQ(services.executor->scripts[0], services.executor->scripts[1]);
}

TEST_F(Run, ConvertibilityAsksTheTableThroughTheOracle) {
  // None of these files exists, so the answer rests on the path alone. Upper and lower case are
  // treated alike, only the last ending counts, and a slash at the end makes the path not
  // convertible.
  const std::pair<std::string, bool> cases[] = {
      {"/in/a.docx", true}, {"/in/REPORT.DOCX", true}, {"/in/a.Pages", true},  {"/in/a.pdf", false},
      {"/in/a.txt", false}, {"/in/a.docx.d", false},   {"/in/a.docx/", false},
  };
  for (const auto& [path, convertible] : cases) {
    EXPECT_EQ(controller.is_convertible_file(path), convertible) << path;
    // The installed oracle must give the same answer, as it passes the question to this fixture's
    // controller.
    EXPECT_EQ(ConvertibilityOracle::installed()->is_convertible_file(path), convertible) << path;
  }
  // The last check uses a real file, because here the question goes to a file list entry and not
  // to a bare path.
  tmp.write("in/x.key");
  EXPECT_TRUE(QVFileDataObject::create(root + "/in/x.key")->is_convertible());
}
