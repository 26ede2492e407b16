#pragma once
// What the office tests share: sample copies, checks that an output is a real document of its
// format, and checks that nothing of an office outlived its script.

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "platform/iwork/numbers_document.h"
#include "platform/office/office_settings.h"
#include "platform/script/script_executor.h"
#include "support/processes.h"
#include "support/temp_dir.h"
#include "support/waiting.h"

namespace brivane::testing {

// A temporary folder with copies of the samples under "samples/", an empty "out/" for targets and
// "tmp/" for the offices' private folders.
class OfficeSandbox {
 public:
  OfficeSandbox();

  const TempDir& dir() const { return dir_; }
  std::string sample(const std::string& relative) const { return dir_ / ("samples/" + relative); }
  std::string out(const std::string& name) const { return dir_ / ("out/" + name); }
  std::string temp_folder() const { return dir_ / "tmp"; }
  // Settings whose offices keep their folders in temp_folder(); the profile template is shared
  // by all tests of the build.
  OfficeSettings settings() const;

  // Nothing of an office is left: no process mentions this sandbox, no private folder, no
  // staging file anywhere below the sandbox, no connection pipe of this process or of the
  // runners given (other processes that ran offices in this sandbox).
  void expect_nothing_left_behind(const std::vector<pid_t>& runners = {}) const;

 private:
  TempDir dir_;
};

// The workbook of an import reconciled with our reading (model), stored at the path workbook; the
// import here a spreadsheet built from imported as the office's import lays a document out (a
// sheet named after each table), which must pass for the model's. Fails the test (fatally: run
// it under ASSERT_NO_FATAL_FAILURE) when it does not.
void reconcile_into_workbook(const OfficeSandbox& box, const NumbersDocument& imported,
                             const NumbersDocument& model, const std::string& workbook);

// The cache folder of the tests' offices (XDG_CACHE_HOME for the command-line runner) and the
// profile template folder below it.
std::string cache_home();
std::string profile_cache_folder();
std::vector<std::string> zip_entry_names(const std::string& path);
// A PDF, or an Office Open XML package holding the main part of its kind (word/document.xml,
// xl/workbook.xml, ppt/presentation.xml), chosen by the path's extension.
bool is_real_document(const std::string& path);
// Error records one a line: number, range, application and message, for comparing runs and for
// failure messages.
std::string describe(const std::vector<ScriptErrorRecord>& errors);
// The names in a folder, sorted.
std::vector<std::string> file_names_in(const std::string& folder);
// Staging places, and the lock and scratch files the office keeps beside a file it stores.
std::vector<std::string> office_litter_below(const std::string& folder);

}  // namespace brivane::testing
