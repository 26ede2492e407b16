// The way a document reaches the office: its content decides what it is, whatever its name says;
// nothing appears beside a source while the office holds it; our own reading of a large document
// leaves the caller's waits turning and ends when the run is stopped; a document whose office
// died comes in again whole; and what the user reads about a document belongs to one written.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "iwa_writer.h"
#include "numbers_oracle.h"
#include "office_test_support.h"
#include "platform/office/document_kind.h"
#include "platform/office/files/file_url.h"
#include "platform/office/files/office_copies.h"
#include "platform/office/files/stand_in_file.h"
#include "platform/office/off_calling_thread.h"
#include "platform/office/office_environment.h"
#include "platform/office/office_script_executor.h"
#include "platform/office/office_session.h"
#include "platform/office/uno/office_connection.h"
#include "platform/script/run_stop.h"
#include "platform/script/script_error_number.h"
#include "script_text.h"
#include "support/office_stand_in.h"
#include "xlsx_cells.h"

namespace brivane {
namespace {

namespace fs = std::filesystem;
using testing::document_lines;
using testing::file_names_in;
using testing::OfficeSandbox;
using testing::tell_block;
using F = ApplicationFamily;

// Whether an office's staging folder below the folder holds a package folder's archive.
bool holds_package_archive(const std::string& folder) {
  std::error_code error;
  for (auto it = fs::recursive_directory_iterator(folder, error);
       !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
    if (it->path().parent_path().filename() == "staging" &&
        it->path().filename().string().rfind("package-", 0) == 0) {
      return true;
    }
  }
  return false;
}

std::string joined(const std::vector<std::string>& names) {
  std::string text;
  for (const auto& name : names) text += name + " ";
  return text;
}

TEST(DocumentKind, AnIworkDocumentIsKnownByItsContentAndAnyOtherByItsName) {
  struct Case {
    std::string sample;
    std::string name;  // the name it is looked at under
    std::optional<F> family;
    bool is_iwork;
    std::string extension;
  };
  const std::vector<Case> cases{
      {"hard/numbers14-table.numbers", "report.xlsx", F::spreadsheet, true, "numbers"},
      {"iwork/pages5-file.pages", "letter.xlsx", F::word_processing, true, "pages"},
      {"iwork/keynote6-package.key", "deck.docx", F::presentation, true, "key"},
      {"iwork/keynote5-file.key", "deck.key", F::presentation, true, "key"},
      // The root hidden by a password: the family its name says.
      {"hard/pages09-password.pages", "secret.docx", F::word_processing, true, "pages"},
      {"hard/pages09-password.pages", "secret.bin", std::nullopt, false, ""},
      // No iWork content: the name decides, and the reading of an iWork name finds the damage.
      {"office/memo.docx", "memo.xlsx", F::spreadsheet, false, "xlsx"},
      {"broken/badzipfile.numbers", "bad.numbers", F::spreadsheet, true, "numbers"},
      {"office/memo.rtf", "memo.txt", std::nullopt, false, ""},
  };
  testing::TempDir dir;
  for (const auto& c : cases) {
    const auto path = dir / c.name;
    fs::remove_all(path);
    fs::copy(std::string(BRIVANE_SAMPLES_DIR) + "/" + c.sample, path, fs::copy_options::recursive);
    const auto kind = DocumentKind::for_source(path);
    ASSERT_EQ(kind.has_value(), c.family.has_value()) << c.sample << " as " << c.name;
    if (!kind) continue;
    EXPECT_EQ(kind->family, *c.family) << c.sample;
    EXPECT_EQ(kind->is_iwork, c.is_iwork) << c.sample;
    EXPECT_EQ(kind->extension, c.extension) << c.sample;
    EXPECT_EQ(kind->is_loaded_editable(),
              kind->import_filter == OfficeConnection::numbers_import_filter)
        << c.sample;
  }
}

TEST(StandInFile, OnlyACopyOfItsOwnIsListedAsTheOfficesToLoadEditable) {
  testing::TempDir dir;
  const auto document = dir.write("user/report.xlsx", "content");
  fs::permissions(document, fs::perms::owner_read);
  const auto staging = dir.mkdir("staging");
  std::string copy_path, link_path;
  {
    const StandInFile copy(document, staging, ".numbers", StandInFile::Form::copy, "a reason");
    const StandInFile link(document, staging, ".numbers", StandInFile::Form::link, "a reason");
    copy_path = copy.path();
    link_path = link.path();
    EXPECT_EQ(fs::path(copy_path).extension(), ".numbers");
    EXPECT_TRUE(OfficeCopies::contains(copy_path));
    EXPECT_FALSE(OfficeCopies::contains(link_path));
    EXPECT_FALSE(OfficeCopies::contains(document));
    EXPECT_EQ(fs::hard_link_count(copy_path), 1u);
    // The office must be able to load it editable.
    EXPECT_NE(fs::status(copy_path).permissions() & fs::perms::owner_write, fs::perms::none);
  }
  EXPECT_FALSE(fs::exists(copy_path));
  EXPECT_FALSE(fs::exists(link_path));
  EXPECT_FALSE(OfficeCopies::contains(copy_path));
  EXPECT_EQ(file_names_in(dir / "user"), std::vector<std::string>{"report.xlsx"});
}

// The calling thread keeps calling the hook for as long as the work lasts, and gets its result or
// its exception; the activity is told meanwhile.
TEST(OffCallingThread, TheHookTurnsWhileTheWorkLastsAndItsOutcomeComesBack) {
  OfficeEnvironment environment{OfficeSettings{}};
  std::atomic<int> turns{0};
  std::vector<OfficeActivity> activities;
  environment.set_wait_hook([&] {
    ++turns;
    activities.push_back(environment.activity());
  });
  const auto caller = std::this_thread::get_id();
  const auto result = off_calling_thread(environment, OfficeActivity::reading, [&] {
    // Ends only once the calling thread has turned the hook a few times meanwhile.
    while (turns < 3) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return std::this_thread::get_id();
  });
  EXPECT_NE(result, caller);
  EXPECT_GE(turns, 3);
  EXPECT_EQ(std::count(activities.begin(), activities.end(), OfficeActivity::reading),
            static_cast<std::ptrdiff_t>(activities.size()));
  EXPECT_EQ(environment.activity(), OfficeActivity::idle);
  EXPECT_THROW(off_calling_thread(environment, OfficeActivity::reading,
                                  []() -> int { throw std::runtime_error("unreadable"); }),
               std::runtime_error);
  EXPECT_EQ(environment.activity(), OfficeActivity::idle);
}

// A Numbers document the import reads (loaded editable, so that its columns can be fitted) and
// one only our reading reads, each under the name of another kind, convert with their values;
// Pages refuses the first, saying what it is. The sources' folder holds what it held before,
// while the office holds each document too.
TEST(DocumentWayIn, AnIworkDocumentUnderAnotherNameConvertsAsWhatItIsAndNothingAppearsBesideIt) {
  OfficeSandbox box;
  const auto sources = box.dir().mkdir("sources");
  struct Case {
    std::string sample;
    std::string name;
  };
  const std::vector<Case> cases{{"numbers-foreign-stream", "report.xlsx"},
                                {"numbers14-table", "table.ods"}};
  std::string body;
  for (const auto& c : cases) {
    fs::copy_file(box.sample("hard/" + c.sample + ".numbers"), sources + "/" + c.name);
    body += document_lines(
        sources + "/" + c.name,
        {{box.out(c.sample + ".xlsx"), "Microsoft Excel"}, {box.out(c.sample + ".pdf"), "PDF"}});
  }
  const auto report = sources + "/report.xlsx";
  const auto script = tell_block("Numbers.app", body) +
                      tell_block("Pages.app", document_lines(report, {{box.out("r.pdf"), "PDF"}}));
  const auto before = file_names_in(sources);
  OfficeScriptExecutor executor(box.settings());
  bool looked_while_loaded = false;
  std::vector<std::string> seen;
  executor.set_wait_hook([&] {
    const auto activity = executor.environment().activity();
    looked_while_loaded = looked_while_loaded || activity == OfficeActivity::loading ||
                          activity == OfficeActivity::storing;
    if (const auto now = file_names_in(sources); now != before) seen.push_back(joined(now));
  });

  const auto errors = executor.run(script);

  ASSERT_EQ(errors.size(), 1u) << testing::describe(errors);
  EXPECT_EQ(errors[0].message,
            "Pages got an error: Can't open \"" + report +
                "\": it is a Numbers document, and Pages opens word-processing documents.");
  for (const auto& c : cases) {
    const auto xlsx = box.out(c.sample + ".xlsx");
    ASSERT_TRUE(testing::is_real_document(xlsx)) << c.name;
    const auto oracle = box.sample("hard/" + c.sample + ".cells.json");
    EXPECT_EQ(joined(testing::oracle_differences(xlsx, oracle)), "") << c.name;
    EXPECT_EQ(joined(testing::pdf_differences(box.out(c.sample + ".pdf"), oracle)), "") << c.name;
  }
  EXPECT_TRUE(looked_while_loaded);
  EXPECT_TRUE(seen.empty()) << "beside the sources: " << seen.front();
  EXPECT_EQ(file_names_in(sources), before);
  box.expect_nothing_left_behind();
}

// The rule holds by construction, not by the caller's care: asked to load a user's Numbers
// document in place, the office loads it read-only, and no lock file appears beside it.
TEST(DocumentWayIn, OnlyACopyOfItsOwnIsEverLoadedEditable) {
  OfficeSandbox box;
  const auto folder = box.dir().mkdir("sources");
  const auto document = folder + "/report.numbers";
  fs::copy_file(box.sample("hard/numbers-foreign-stream.numbers"), document);
  const std::vector<std::string> before{"report.numbers"};
  OfficeEnvironment environment(box.settings());
  {
    OfficeSession office(environment, box.settings().executable);
    auto loaded = office.load(file_url(document), OfficeConnection::numbers_import_filter,
                              std::chrono::seconds(60));
    ASSERT_TRUE(loaded);
    EXPECT_EQ(file_names_in(folder), before);
    office.close(std::move(loaded));
  }
  box.expect_nothing_left_behind();
}

// A large made-up Numbers document: while our reader reads it, the caller's wait hook turns (the
// window answers); a stop asked for then ends the document at once, with the stop's record, and
// the office is asked for nothing more.
TEST(DocumentWayIn, ReadingALargeDocumentLetsTheWaitsTurnAndAStopEndsIt) {
  OfficeSandbox box;
  constexpr std::uint32_t rows = 20'000, columns = 10;
  const auto document = box.dir() / "sources/Large.numbers";
  testing::write_tiled_table(
      document,
      {"Sheet", "Data", rows, columns, {"a text"}, [](std::uint32_t index, std::uint32_t row) {
         std::vector<std::string> cells;
         for (std::uint32_t c = 0; c < columns; ++c) {
           cells.push_back(testing::cell_record(2, 0x1, testing::decimal128(row * columns + c, 0)));
         }
         return testing::row_info(index, cells);
       }});
  OfficeScriptExecutor executor(box.settings());
  bool hook_while_reading = false;
  std::vector<OfficeActivity> after_stop;
  executor.set_wait_hook([&] {
    const auto activity = executor.environment().activity();
    if (RunStop::is_requested()) {
      after_stop.push_back(activity);
      return;
    }
    // The package's archive made, our reading of it is under way (the look at what the document
    // is, also ours, comes before).
    if (activity == OfficeActivity::reading && holds_package_archive(box.temp_folder())) {
      hook_while_reading = true;
      RunStop::request();
    }
  });

  const auto errors = executor.run(tell_block(
      "Numbers.app", document_lines(document, {{box.out("large.xlsx"), "Microsoft Excel"}})));
  RunStop::clear();

  EXPECT_TRUE(hook_while_reading);
  ASSERT_EQ(errors.size(), 1u) << testing::describe(errors);
  EXPECT_EQ(errors[0].number, script_error_user_canceled);
  EXPECT_NE(errors[0].message.find("the run was stopped"), std::string::npos) << errors[0].message;
  for (const auto activity : after_stop) {
    EXPECT_TRUE(activity == OfficeActivity::reading || activity == OfficeActivity::idle ||
                activity == OfficeActivity::quitting)
        << "the office was asked for more: activity " << static_cast<int>(activity);
  }
  EXPECT_FALSE(fs::exists(box.out("large.xlsx")));
  box.expect_nothing_left_behind();
}

// An older Numbers document (its import reconciled with our reading) whose first office dies
// while it comes in: it opens again in a fresh office without a view, and from there converts to
// PDF as to xlsx, with the same reconciled content (no "#NAME?" of the import where the document
// stores a value, no column too narrow for its number), though the copy it was loaded from is
// gone by then.
TEST(DocumentWayIn, ADocumentWhoseOfficeDiedConvertsToPdfAsToXlsxInTheFreshOffice) {
  OfficeSandbox box;
  auto settings = box.settings();
  settings.cache_folder = box.dir().mkdir("cache");
  const auto log = box.dir() / "starts.log";
  settings.executable = testing::write_office_stand_in(box.dir() / "office", log,
                                                       testing::StandIn::first_office_dies_loading);
  const std::string name = "numbers-old-sheets";
  OfficeScriptExecutor executor(settings);
  const auto errors = executor.run(
      tell_block("Numbers.app", document_lines(box.sample("hard/" + name + ".numbers"),
                                               {{box.out(name + ".xlsx"), "Microsoft Excel"},
                                                {box.out(name + ".pdf"), "PDF"}})));

  EXPECT_TRUE(errors.empty()) << testing::describe(errors);
  EXPECT_EQ(testing::starts_with_argument(log, "--accept="), 2u) << testing::read_file(log);
  const auto oracle = box.sample("hard/" + name + ".cells.json");
  ASSERT_TRUE(testing::is_real_document(box.out(name + ".xlsx")));
  EXPECT_EQ(joined(testing::oracle_differences(box.out(name + ".xlsx"), oracle)), "");
  ASSERT_TRUE(testing::is_real_document(box.out(name + ".pdf")));
  EXPECT_EQ(joined(testing::pdf_differences(box.out(name + ".pdf"), oracle)), "");
  EXPECT_EQ(testing::pdf_text(box.out(name + ".pdf")).find("###"), std::string::npos);
  box.expect_nothing_left_behind();
}

// The note about texts a document does not hold is the user's to read only for a document that
// was written: not where each export failed, once where any or all succeeded.
TEST(DocumentWayIn, ADocumentsNoteIsToldOnlyWhenItWasWritten) {
  OfficeSandbox box;
  const auto document = box.sample("hard/numbers-empty-text.numbers");
  const auto taken = box.dir().write("out/taken.xlsx", "keep me");
  OfficeScriptExecutor executor(box.settings());
  const auto errors = executor.run(tell_block(
      "Numbers.app",
      // Neither written; one of two written; both written.
      document_lines(document, {{taken, "Microsoft Excel"}, {box.out("no/such/a.pdf"), "PDF"}}) +
          document_lines(document, {{taken, "Microsoft Excel"}, {box.out("b.pdf"), "PDF"}}) +
          document_lines(document,
                         {{box.out("c.xlsx"), "Microsoft Excel"}, {box.out("c.pdf"), "PDF"}})));

  EXPECT_EQ(errors.size(), 3u) << testing::describe(errors);
  std::string notes;
  for (const auto& note : executor.notes()) notes += note + "\n";
  ASSERT_EQ(executor.notes().size(), 2u) << notes;
  for (const auto& note : executor.notes()) {
    EXPECT_EQ(note.rfind("\"" + document + "\": 5 text cells", 0), 0u) << note;
  }
  box.expect_nothing_left_behind();
}

}  // namespace
}  // namespace brivane
