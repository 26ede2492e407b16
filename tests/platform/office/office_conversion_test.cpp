// Real conversions through the command-line runner: every iWork sample to its Office format and
// PDF, every Office sample to PDF.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "office_test_support.h"
#include "script_text.h"

namespace brivane {
namespace {

using testing::document_lines;
using testing::OfficeSandbox;
using testing::Target;
using testing::tell_block;

// Runs whole scripts through the separate runner program and judges it from outside: by its exit
// status, its error text and the files it writes. Each test builds a script in a sandbox of its
// own and passes it to run_script_file, which gives back the status and the captured stderr as a
// RunResult. The tests expect status 0 for a run without errors, 1 when a line of the script
// failed and 2 for a syntax error. After the outputs have been checked, the sandbox is asked
// whether the run left anything behind.
struct RunResult {
  int status = -1;
  std::string errors;
};

// Writes the script into the sandbox and runs the program through the shell, with cache and temp
// folders set for this one command. The single quotes keep paths with spaces in one piece.
RunResult run_script_file(const OfficeSandbox& box, const std::string& script) {
  const auto script_path = box.dir().write("script.txt", script);
  const auto errors_path = box.dir() / "errors.txt";
  const std::string runner =
      std::string(BRIVANE_BINARY_DIR) + "/platform/office/cli/brivane-run-script";
  const auto command = "XDG_CACHE_HOME='" + testing::cache_home() + "' TMPDIR='" +
                       box.temp_folder() + "' '" + runner + "' '" + script_path + "' 2>'" +
                       errors_path + "'";
  const int status = std::system(command.c_str());
  // std::system returns a wait status, from which the exit code has to be extracted. A shell that
  // did not exit normally gives -1, which no test expects.
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, testing::read_file(errors_path)};
}

void expect_sources_unchanged(const OfficeSandbox& box, const std::vector<std::string>& samples) {
  for (const auto& sample : samples) {
    const std::string original = std::string(BRIVANE_SAMPLES_DIR) + "/" + sample;
    // A package sample is a folder and can't be read as one file, so its Index.zip is compared
    // instead. For a plain file the empty suffix leaves the path as it is.
    const auto file = std::filesystem::is_directory(original) ? "/Index.zip" : "";
    EXPECT_EQ(testing::read_file(box.sample(sample) + file), testing::read_file(original + file))
        << sample;
  }
}

TEST(OfficeConversion, EveryIWorkSampleBecomesItsOfficeDocumentAndAPdf) {
  OfficeSandbox box;
  struct Family {
    std::string application;
    std::string format;
    std::string extension;
    std::vector<std::string> samples;
  };
  // Applications are named both by bundle name and by full path, so both spellings are exercised.
  // The stems must differ between samples, since all outputs go to the same folder.
  const std::vector<Family> families{
      {"Pages.app",
       "Microsoft Word",
       "docx",
       {"pages4-file.pages", "pages5-file.pages", "pages5-package.pages", "testPages2013.pages"}},
      {"Numbers.app",
       "Microsoft Excel",
       "xlsx",
       {"numbers2-file.numbers", "numbers3-file.numbers", "numbers3-package.numbers",
        "testNumbers2013.numbers"}},
      {"/Applications/Keynote.app",
       "Microsoft PowerPoint",
       "pptx",
       {"keynote5-file.key", "keynote6-package.key", "testKeynote2018.key"}},
  };
  std::string script;
  std::vector<std::string> outputs, samples;
  for (const auto& family : families) {
    std::string body;
    for (const auto& sample : family.samples) {
      const auto stem = std::filesystem::path(sample).stem().string();
      const auto office = box.out(stem + "." + family.extension);
      const auto pdf = box.out(stem + ".pdf");
      // Each document is opened once and exported twice: "pages4-file.pages" gives
      // pages4-file.docx and pages4-file.pdf. The 11 samples make 22 outputs.
      body +=
          document_lines(box.sample("iwork/" + sample), {{office, family.format}, {pdf, "PDF"}});
      outputs.insert(outputs.end(), {office, pdf});
      samples.push_back("iwork/" + sample);
    }
    script += tell_block(family.application, body);
  }
  const auto result = run_script_file(box, script);
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.errors, "");
  for (const auto& output : outputs) EXPECT_TRUE(testing::is_real_document(output)) << output;
  expect_sources_unchanged(box, samples);
  box.expect_nothing_left_behind();
}

TEST(OfficeConversion, EveryOfficeSampleBecomesAPdfAndIWorkTargetsAreRefusedPlainly) {
  OfficeSandbox box;
  const auto pdf = [&](const std::string& name) { return box.out(name + ".pdf"); };
  // The refused iWork target stands before the PDF of the same document, so memo.pdf also shows
  // that a failed save doesn't cost a document its later exports. Names such as "sample-docx" and
  // "sample-xlsx" keep samples with the same stem apart.
  const auto pages =
      document_lines(box.sample("office/memo.docx"),
                     {{box.out("memo.pages"), "iWork"}, {pdf("memo"), "PDF"}}) +
      document_lines(box.sample("office/sample.docx"), {{pdf("sample-docx"), "PDF"}}) +
      document_lines(box.sample("office/memo.rtf"), {{pdf("memo-rtf"), "PDF"}});
  const auto numbers =
      document_lines(box.sample("office/budget.xlsx"), {{pdf("budget"), "PDF"}}) +
      document_lines(box.sample("office/sample.xlsx"), {{pdf("sample-xlsx"), "PDF"}});
  const auto keynote = document_lines(box.sample("office/deck.pptx"), {{pdf("deck"), "PDF"}});
  // The last block ends without "quit": its office ends with the run all the same.
  const auto result =
      run_script_file(box, tell_block("Pages.app", pages) + tell_block("Numbers.app", numbers) +
                               tell_block("Keynote.app", keynote, false));
  EXPECT_EQ(result.status, 1);
  for (const auto& name : {"memo", "sample-docx", "memo-rtf", "budget", "sample-xlsx", "deck"}) {
    EXPECT_TRUE(testing::is_real_document(pdf(name))) << name;
  }
  EXPECT_FALSE(std::filesystem::exists(box.out("memo.pages")));
  // One record, for the save line, saying plainly why.
  EXPECT_NE(result.errors.find("execution error: Pages got an error: Can't save \"" +
                               box.out("memo.pages") +
                               "\" as a Pages document: no office suite "
                               "on Linux writes iWork formats."),
            std::string::npos)
      << result.errors;
  EXPECT_NE(result.errors.find("(-1708)"), std::string::npos);
  // The second search begins one character past the first match, so npos means that there is no
  // second record.
  EXPECT_EQ(result.errors.find("execution error", result.errors.find("execution error") + 1),
            std::string::npos)
      << result.errors;
  expect_sources_unchanged(box, {"office/memo.docx", "office/budget.xlsx", "office/deck.pptx"});
  box.expect_nothing_left_behind();
}

TEST(OfficeConversion, TheRunnerReportsASyntaxErrorAndStartsNoOffice) {
  OfficeSandbox box;
  // The unknown command stands on the second line after two spaces, which is the 2:3 in the
  // expected message.
  const auto result = run_script_file(box, "tell application \"Pages.app\"\n  print\nend tell\n");
  EXPECT_EQ(result.status, 2);
  EXPECT_NE(result.errors.find("script.txt:2:3: syntax error: Unknown command \"print\". (-2740)"),
            std::string::npos)
      << result.errors;
  box.expect_nothing_left_behind();
}

}  // namespace
}  // namespace brivane
