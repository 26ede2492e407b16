// The parts of the office layer that need no office.

#include <gtest/gtest.h>

#include <sched.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "office_test_support.h"
#include "platform/office/document_kind.h"
#include "platform/office/export_format.h"
#include "platform/office/files/file_url.h"
#include "platform/office/files/staged_output.h"
#include "platform/office/files/stand_in_file.h"
#include "platform/office/office_application_registry.h"
#include "platform/office/office_error_text.h"
#include "platform/office/office_settings.h"
#include "platform/office/process/office_watchdog.h"
#include "platform/office/process/process_group.h"
#include "platform/office/shared_documents.h"
#include "platform/script/script_error_number.h"
#include "platform/script/script_failure.h"
#include "support/temp_dir.h"

namespace brivane {
namespace {

using testing::TempDir;
using F = ApplicationFamily;

// Exercises the office layer's helpers one at a time, using real temporary folders, child
// processes and threads where behaviour depends on the system. Refusals are compared through
// failure_number, which runs the work and turns a thrown ScriptFailure into its number, or 0 if
// nothing was thrown; other exceptions pass through and fail the test. The StagedOutput tests
// finish by searching their folder for litter, so clean-up is checked after refusals as well as
// successes. The process and watchdog tests poll up to a deadline and then assert, so a slow
// machine only waits longer while a real failure still ends.
std::int64_t failure_number(const std::function<void()>& work) {
  try {
    work();
  } catch (const ScriptFailure& failure) {
    return failure.number();
  }
  return 0;
}

TEST(DocumentKind, ForcesTheFilterOfTheKindGivenByTheExtension) {
  struct Case {
    std::string path;
    F family;
    std::string filter;
    bool is_iwork;
  };
  // Case and a trailing slash make no difference: "/a/b.PAGES/" gives the same kind as
  // "/a/b.pages". In "/a.b/c.Pptx" the dot in the folder's name is ignored.
  const std::vector<Case> cases{
      {"/a/b.pages", F::word_processing, "Apple Pages", true},
      {"/a/b.PAGES/", F::word_processing, "Apple Pages", true},
      {"/a/b.numbers", F::spreadsheet, "Apple Numbers", true},
      {"/a/b.key", F::presentation, "Apple Keynote", true},
      {"/a/b.docx", F::word_processing, "MS Word 2007 XML", false},
      {"/a/b.rtf", F::word_processing, "Rich Text Format", false},
      {"/a/b.xlsx", F::spreadsheet, "Calc MS Excel 2007 XML", false},
      {"/a.b/c.Pptx", F::presentation, "Impress MS PowerPoint 2007 XML", false},
  };
  for (const auto& c : cases) {
    const auto kind = DocumentKind::for_path(c.path);
    // Must stop the test here, since the next lines dereference kind.
    ASSERT_TRUE(kind) << c.path;
    EXPECT_EQ(kind->family, c.family) << c.path;
    EXPECT_EQ(kind->import_filter, c.filter) << c.path;
    EXPECT_EQ(kind->is_iwork, c.is_iwork) << c.path;
  }
  // "/a/.pages" is a name that merely starts with a dot, and in "/a.pages/b" the extension belongs
  // to the folder, so neither counts as a document.
  for (const std::string path : {"/a/b.txt", "/a/b", "/a/.pages", "/a.pages/b"}) {
    EXPECT_FALSE(DocumentKind::for_path(path)) << path;
  }
}

TEST(ExportFormat, MapsTheWordsOfEachFamilyAndNoOther) {
  // The words match in any case, and the same word leads to a different filter in each family:
  // "PDF" has one each for text, spreadsheets and presentations.
  EXPECT_EQ(ExportFormat::filter_for(F::word_processing, "Microsoft Word"), "MS Word 2007 XML");
  EXPECT_EQ(ExportFormat::filter_for(F::word_processing, "pdf"), "writer_pdf_Export");
  EXPECT_EQ(ExportFormat::filter_for(F::spreadsheet, "Microsoft Excel"), "Calc MS Excel 2007 XML");
  EXPECT_EQ(ExportFormat::filter_for(F::spreadsheet, "PDF"), "calc_pdf_Export");
  EXPECT_EQ(ExportFormat::filter_for(F::presentation, "microsoft powerpoint"),
            "Impress MS PowerPoint 2007 XML");
  EXPECT_EQ(ExportFormat::filter_for(F::presentation, "PDF"), "impress_pdf_Export");
  // A word that belongs to another family is refused here, as is an empty one.
  EXPECT_FALSE(ExportFormat::filter_for(F::word_processing, "Microsoft Excel"));
  EXPECT_FALSE(ExportFormat::filter_for(F::spreadsheet, "Microsoft PowerPoint"));
  EXPECT_FALSE(ExportFormat::filter_for(F::presentation, ""));
  // is_known takes no family, so "Microsoft Excel" is known although filter_for refuses it for
  // word processing.
  EXPECT_TRUE(ExportFormat::is_known("Microsoft Excel"));
  EXPECT_FALSE(ExportFormat::is_known("Microsoft Paint"));
}

TEST(FileUrl, EncodesEveryByteThatCouldChangeThePath) {
  EXPECT_EQ(file_url("/a/b-c_d.e~f/G1.pages"), "file:///a/b-c_d.e~f/G1.pages");
  // The percent sign must itself be encoded, or "%x" would read as the start of an escape; a bare
  // "#" or "?" would end the path and begin a fragment or a query.
  EXPECT_EQ(file_url("/a b/#1?%x\"q\\"), "file:///a%20b/%231%3F%25x%22q%5C");
  // Encoding goes byte by byte, so one two-byte UTF-8 character becomes two escapes, %C3%BC.
  EXPECT_EQ(file_url("/\xC3\xBC\n\t"), "file:///%C3%BC%0A%09");
}

TEST(StandInFile, OnlyWellFormedUtf8IsPlain) {
  struct Case {
    std::string path;
    bool plain;
  };
  // The refused paths each break a different UTF-8 rule. E9 announces a three-byte sequence but a
  // "." follows; ED A0 80 would decode to U+D800; F4 90 80 80 would decode to U+110000, one past
  // the last code point.
  const std::vector<Case> cases{
      {"/a/Report 1.pages", true},
      {"/\xC3\xBC/\xE6\x97\xA5\xE6\x9C\xAC/\xF0\x9F\x93\x84.docx", true},
      {"/caf\xE9.docx", false},           // Latin-1
      {"/\xC0\xAF.docx", false},          // overlong "/"
      {"/\xED\xA0\x80.docx", false},      // a surrogate
      {"/\xF4\x90\x80\x80.docx", false},  // past U+10FFFF
      {"/cut\xE6\x97", false},            // a sequence cut short
  };
  for (const auto& c : cases) EXPECT_EQ(StandInFile::is_plain(c.path), c.plain) << c.path;
}

TEST(StagedOutput, RefusesAMissingFolderAnExistingTargetAndAnUnwritableFolder) {
  TempDir dir;
  EXPECT_EQ(failure_number([&] { StagedOutput(dir / "missing/out.pdf"); }),
            script_error_file_not_found);
  // The parent exists here but is a regular file; that counts as a missing folder, not as denied
  // access.
  EXPECT_EQ(failure_number([&] { StagedOutput(dir.write("not-a-folder") + "/out.pdf"); }),
            script_error_file_not_found);
  const auto existing = dir.write("taken.pdf", "keep me");
  // The variable needs its own name: "StagedOutput(existing);" would declare a new variable called
  // existing instead of passing the path to the constructor.
  EXPECT_EQ(failure_number([&] { StagedOutput output(existing); }), script_error_file_exists);
  EXPECT_EQ(testing::read_file(existing), "keep me");
  // A dangling link is a taken name as well: writing through it would create its target.
  std::filesystem::create_symlink(dir / "nowhere", dir / "link.pdf");
  EXPECT_EQ(failure_number([&] { StagedOutput output(dir / "link.pdf"); }),
            script_error_file_exists);
  EXPECT_FALSE(std::filesystem::exists(dir / "nowhere"));

  // Permissions do not bind root; sysfs refuses new files to anyone.
  std::string locked = geteuid() == 0 ? "/sys/kernel" : dir.mkdir("locked");
  // Mode 0555 leaves the folder readable and searchable, so only creating a file in it fails.
  if (geteuid() != 0) chmod(locked.c_str(), 0555);
  // Where /sys/kernel is not there, as root this case is passed over rather than failed.
  if (std::filesystem::is_directory(locked)) {
    EXPECT_EQ(failure_number([&] { StagedOutput output(locked + "/out.pdf"); }),
              script_error_access_denied);
  }
  EXPECT_TRUE(testing::office_litter_below(dir.path()).empty());
}

TEST(StagedOutput, RenamesACompleteFileIntoPlaceAndNeverReplacesAnything) {
  TempDir dir;
  {
    // Staging inside the target's folder keeps both names on one file system, which a rename
    // needs.
    StagedOutput output(dir / "a.pdf");
    // A private folder in the target's folder.
    EXPECT_EQ(std::filesystem::path(output.staging_folder()).parent_path(), dir.path());
    // The unnamed stream is closed at the end of this statement, so its bytes have been flushed
    // before commit runs.
    std::ofstream(output.staging_path()) << "%PDF-";
    output.commit();
  }
  EXPECT_EQ(testing::read_file(dir / "a.pdf"), "%PDF-");
  const auto mode = std::filesystem::status(dir / "a.pdf").permissions();
  // The mask can only be read by setting it, so it is set to 0 and put back at once. It belongs to
  // the whole process: a file created by another thread between the two calls would get wider
  // permissions.
  const mode_t mask = umask(0);
  umask(mask);
  // The finished file must have the mode of an ordinary new file, whatever the staging used. With
  // a mask of 022 that is 0666 & ~022 = 0644.
  EXPECT_EQ(static_cast<mode_t>(mode), 0666 & ~mask);

  {
    StagedOutput output(dir / "b.pdf");
    // Nothing was written to the staging path, so commit has no file to move and must fail without
    // creating an empty target.
    EXPECT_EQ(failure_number([&] { output.commit(); }), script_error_command_failed);
  }
  EXPECT_FALSE(std::filesystem::exists(dir / "b.pdf"));
  {
    // The name is still free when the constructor checks it and is taken only afterwards, so
    // commit has to refuse an existing target by itself.
    StagedOutput output(dir / "c.pdf");
    std::ofstream(output.staging_path()) << "new";
    dir.write("c.pdf", "appeared meanwhile");
    EXPECT_EQ(failure_number([&] { output.commit(); }), script_error_file_exists);
  }
  EXPECT_EQ(testing::read_file(dir / "c.pdf"), "appeared meanwhile");
  {
    // Leaving the block without commit stands for an export given up halfway: the destructor has
    // to discard the half-written file and its folder.
    StagedOutput abandoned(dir / "d.pdf");
    std::ofstream(abandoned.staging_path()) << "half";
  }
  EXPECT_FALSE(std::filesystem::exists(dir / "d.pdf"));
  EXPECT_TRUE(testing::office_litter_below(dir.path()).empty());
}

TEST(OfficeErrorText, SaysWhatWentWrongWithoutTheOfficesInnards) {
  // Messages as the office gives them; the URL is a name of our own making.
  const auto store = [](const std::string& code) {
    return "SfxBaseModel::impl_store <file:///tmp/out/.brivane-1-a/f.pdf> failed: " + code +
           " at ./sfx2/source/doc/sfxbasemodel.cxx:3207 at ./sfx2/source/doc/sfxbasemodel.cxx:1783";
  };
  struct Case {
    std::string code;
    std::string writing;
    std::string reading;
  };
  const std::string unreadable =
      "LibreOffice could not read it; it is damaged or in a form LibreOffice does not know. Open "
      "it in the program that made it and save it again in a common format";
  // Writing and reading can word the same code differently: NotExists blames the folder when
  // writing and the file when reading. A code without wording of its own, such as 0x20d, ends in
  // the same general sentence as text that holds no code at all.
  const std::vector<Case> cases{
      {"0x909(Error Area:Io Class:Space Code:9)", "the disk is full",
       "there is not enough memory or disk space to read it"},
      {"0x507(Error Area:Io Class:Access Code:7)", "writing is not allowed",
       "reading it is not allowed"},
      {"0x81f(Error Area:Io Class:Parameter Code:31)", "the file name is too long", unreadable},
      {"0x302(Error Area:Io Class:NotExists Code:2)", "the folder doesn't exist",
       "the file doesn't exist"},
      {"0x708(Error Area:Io Class:Locking Code:8)", "the file is locked by another program",
       "the file is locked by another program"},
      {"0x20d(Error Area:Io Class:General Code:13)", "LibreOffice could not write the file",
       unreadable},
      {"something the office never said before", "LibreOffice could not write the file",
       unreadable},
  };
  TempDir dir;
  for (const auto& c : cases) {
    EXPECT_EQ(OfficeErrorText::for_writing(store(c.code), dir.path()), c.writing) << c.code;
    EXPECT_EQ(OfficeErrorText::for_reading(store(c.code)), c.reading) << c.code;
  }
}

TEST(OfficeApplicationRegistry, RunsOnlyOfficePrograms) {
  OfficeEnvironment environment{OfficeSettings{}};
  OfficeApplicationRegistry registry(environment);
  // An application of another kind, an existing program that is no office, and an office's name at
  // a path that does not exist all give the same number.
  EXPECT_EQ(failure_number([&] { registry.application_for("TextEdit.app"); }),
            script_error_application_not_found);
  EXPECT_EQ(failure_number([&] { registry.application_for("/bin/sh"); }),
            script_error_application_not_found);
  EXPECT_EQ(failure_number([&] { registry.application_for("/no/such/soffice"); }),
            script_error_application_not_found);
  // The name comes from the last component without ".app"; the space and apostrophe in the folder
  // before it do no harm.
  EXPECT_EQ(registry.application_for("/Applications/iWork '09/Numbers.app")->name(), "Numbers");
  EXPECT_TRUE(
      OfficeApplicationRegistry::is_office_executable(OfficeSettings::default_executable()));
  // Any program can carry an office's name; only one in an installation's program folder runs.
  TempDir dir;
  // The name and the executable bit are both right, so only the place of the file can give it
  // away.
  const auto fake = dir.write("soffice", "#!/bin/sh\n");
  chmod(fake.c_str(), 0755);
  // The link also lies outside an installation, yet it is accepted, so the check has to judge what
  // the link leads to rather than where it lies.
  const auto link = dir / "libreoffice";
  std::filesystem::create_symlink(OfficeSettings::default_executable(), link);
  struct Case {
    std::string path;
    std::string refusal_part;  // empty: accepted
  };
  const std::vector<Case> cases{
      {OfficeSettings::default_executable(), ""},
      {link, ""},
      {fake, "not part of an office installation"},
      {dir.write("soffice.bin", ""), "no program at that path"},  // not executable
      {"/bin/sh", "not an office program"},
  };
  for (const auto& c : cases) {
    const auto refusal = OfficeApplicationRegistry::office_refusal(c.path);
    if (c.refusal_part.empty()) {
      EXPECT_EQ(refusal, "") << c.path;
    } else {
      EXPECT_NE(refusal.find(c.refusal_part), std::string::npos) << c.path << ": " << refusal;
    }
  }
  // Caught by hand rather than with failure_number because the message is checked as well as the
  // number.
  try {
    registry.application_for(fake);
    ADD_FAILURE() << "a program named soffice outside an office installation was accepted";
  } catch (const ScriptFailure& failure) {
    EXPECT_EQ(failure.number(), script_error_application_not_found);
    EXPECT_NE(std::string(failure.what()).find("lacks the office's own files"), std::string::npos)
        << failure.what();
  }
}

TEST(ProcessGroup, KillEndsEveryMemberOfTheGroup) {
  // The shell and its two background sleeps make three members; "wait" keeps the shell from ending
  // before them.
  ProcessGroup group({"/bin/sh", "-c", "sleep 300 & sleep 300 & wait"}, {});
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  // The shell starts its children in its own time, so the count may be lower at first.
  while (ProcessGroup::members(group.id()).size() < 3 &&
         std::chrono::steady_clock::now() < deadline) {
    usleep(10000);
  }
  EXPECT_EQ(ProcessGroup::members(group.id()).size(), 3u);
  EXPECT_GT(group.resident_bytes(), 0u);
  group.kill();
  // Asked straight after kill with no polling, so kill may return only once the members are gone.
  EXPECT_TRUE(ProcessGroup::members(group.id()).empty());
  EXPECT_FALSE(group.is_running());
  // Follows the shell's convention for a process ended by a signal: 128 + 9 = 137.
  EXPECT_EQ(group.exit_status(), 128 + SIGKILL);
}

// A process that ends unexpectedly leaves its watchdog to end the office and remove what it was
// told of: paths, and every place whose path begins as told, made before or after it was told;
// a path forgotten meanwhile, and places that begin otherwise, stay.
TEST(OfficeWatchdog, EndsTheOfficeAndRemovesWhatItWasToldOfWhenItsProcessEnds) {
  TempDir dir;
  ProcessGroup office({"/bin/sleep", "300"}, {});
  for (const auto* folder : {"out", "out/.stage-before", "profile"}) dir.mkdir(folder);
  for (const auto* file :
       {"out/.stage-before/item", "profile/file", "forgotten", "out/.gone-1", "out/report.pdf"}) {
    dir.write(file);
  }
  // The watchdog is made in a child so that its owner can end while the test lives on to look at
  // the result.
  const pid_t owner = fork();
  ASSERT_GE(owner, 0);
  if (owner == 0) {
    // Ends without destructors, as a killed process would.
    auto* watchdog = new OfficeWatchdog(office.id());
    watchdog->remove_at_death(dir / "profile");
    watchdog->remove_at_death(dir / "forgotten");
    watchdog->forget(dir / "forgotten");
    watchdog->remove_at_death_all_starting_with(dir / "out/.stage-");
    // out/.gone-1 already exists and matches this prefix; withdrawing the prefix in the next line
    // has to save it.
    watchdog->remove_at_death_all_starting_with(dir / "out/.gone-");
    watchdog->forget_all_starting_with(dir / "out/.gone-");
    // Made after its prefix was told, so the match cannot be settled at the time of telling. The
    // nested folder checks that whole trees go, and the plain file below that a prefix is not
    // limited to folders.
    std::filesystem::create_directories(dir / "out/.stage-after/deep");
    std::ofstream(dir / "out/.stage-after/deep/item") << "x";
    std::ofstream(dir / "out/.stage-file") << "x";
    // Skips the destructors of the child's copies of dir and office too, so what disappears
    // afterwards is not their doing.
    _exit(0);
  }
  int status = 0;
  // Makes sure the owner has ended and reaps it. The watchdog may still be at work at this point,
  // hence the polling below.
  ASSERT_EQ(waitpid(owner, &status, 0), owner);
  // The watchdog works through its list in the order it was told; it is done when all are gone.
  const std::vector<std::string> gone{"profile", "out/.stage-before", "out/.stage-after",
                                      "out/.stage-file"};
  const auto any_left = [&] {
    return std::any_of(gone.begin(), gone.end(),
                       [&](const auto& path) { return std::filesystem::exists(dir / path); });
  };
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while ((office.is_running() || any_left()) && std::chrono::steady_clock::now() < deadline) {
    usleep(10000);
  }
  EXPECT_FALSE(office.is_running());
  for (const auto& path : gone) EXPECT_FALSE(std::filesystem::exists(dir / path)) << path;
  // out/report.pdf sits beside the removed staging places but begins like none of the prefixes, so
  // it shows that the folder itself was not swept.
  for (const auto* kept : {"forgotten", "out/.gone-1", "out/report.pdf"}) {
    EXPECT_TRUE(std::filesystem::exists(dir / kept)) << kept;
  }
}

// The group's memory is read many times a second from the members it knows; a member that joins
// later counts once the group looks for members again.
TEST(ProcessGroup, CountsTheMemoryOfAMemberThatJoinsLater) {
  // The half-second sleep lets the first reading happen before python3 joins. The closing "true"
  // keeps the shell from replacing itself with python3, which therefore stays a separate, later
  // member. Filling the 96 MiB with "x" touches the pages, so they count as resident.
  ProcessGroup group({"/bin/sh", "-c",
                      "sleep 0.5; python3 -c 'import time; b = b\"x\" * (96 << 20); "
                      "time.sleep(300)'; true"},
                     {.working_folder = {},
                      .output_path = {},
                      .search_path = false,
                      .temp_folder = {},
                      .variables = {}});
  // Taken while the large member should not have started; it also makes the group read its memory
  // once with only the early members present.
  EXPECT_LT(group.resident_bytes(), std::uint64_t{64} << 20);
  // Allows several rescans, since the new member is not counted before one takes place, and five
  // seconds more for python3 to start and fill its memory.
  const auto deadline =
      std::chrono::steady_clock::now() + 3 * ProcessGroup::member_rescan + std::chrono::seconds(5);
  while (group.resident_bytes() < (std::uint64_t{96} << 20) &&
         std::chrono::steady_clock::now() < deadline) {
    usleep(50000);
  }
  EXPECT_GE(group.resident_bytes(), std::uint64_t{96} << 20);
  group.kill();
}

}  // namespace
}  // namespace brivane

namespace brivane {
namespace {

// The offices a run may use, counted on a thread that may run on only some of the cores: the
// cores a process may use, not those the machine has, decide.
TEST(OfficeSettings, OfficesForTheMachineAreHalfTheUsableCoresAtLeastOneAndNoMoreThanAsked) {
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  // The process may itself be confined to some cores, so the test picks from those it is allowed
  // instead of assuming that they number from 0 upwards.
  ASSERT_EQ(sched_getaffinity(0, sizeof allowed, &allowed), 0);
  std::vector<int> cores;
  for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
    if (CPU_ISSET(cpu, &allowed)) cores.push_back(cpu);
  }
  struct Case {
    std::size_t cores;
    // 0 sets no limit. With four cores, half is 2: a limit of 1 lowers it to 1, while a limit of 3
    // leaves it at 2. One core would give 0 by halving, and is raised to 1.
    std::size_t at_most;
    std::size_t offices;
  };
  // Four cores want two offices, which any machine that runs these tests has the memory for.
  for (const auto& c :
       {Case{1, 0, 1}, Case{2, 0, 1}, Case{4, 0, 2}, Case{4, 1, 1}, Case{4, 3, 2}}) {
    // A machine with too few cores cannot stage this case, so it is left out.
    if (c.cores > cores.size()) continue;
    // Stays 0 if the affinity cannot be set, which then fails the expectation instead of passing
    // unnoticed.
    std::size_t offices = 0;
    // With 0 as the process id, sched_setaffinity binds the calling thread alone, so the limit
    // ends with this thread and the next case starts unconfined.
    std::thread([&] {
      cpu_set_t some;
      CPU_ZERO(&some);
      for (std::size_t i = 0; i < c.cores; ++i) CPU_SET(cores[i], &some);
      if (sched_setaffinity(0, sizeof some, &some) == 0) {
        offices = OfficeSettings::offices_for_machine(c.at_most);
      }
    }).join();
    EXPECT_EQ(offices, c.offices) << c.cores << " cores, at most " << c.at_most;
  }
}

// The block's last documents are taken largest first; whatever the order they are taken and
// finished in, they are told finished in the order of the script, and once the offices have
// left, the first document not told is where the rest (never taken, or finished after it) begin.
TEST(SharedDocuments, TakesTheLastFewLargestFirstAndTellsInTheOrderOfTheScript) {
  const std::vector<std::uint64_t> sizes{5, 1, 9, 2, 8, 2};
  const auto size_of = [&](std::size_t document) { return sizes[document]; };
  using Order = std::vector<std::size_t>;
  // The last three are documents 3, 4 and 5 with sizes 2, 8 and 2: 4 goes first, and the tie
  // between 3 and 5 keeps the order of the script.
  EXPECT_EQ(SharedDocuments::taking_order(6, 3, size_of), (Order{0, 1, 2, 4, 3, 5}));
  EXPECT_EQ(SharedDocuments::taking_order(6, 0, size_of), (Order{0, 1, 2, 3, 4, 5}));
  // A count above the number of documents sorts them all: sizes 5, 1 and 9 give 2, 0, 1.
  EXPECT_EQ(SharedDocuments::taking_order(3, 10, size_of), (Order{2, 0, 1}));
  EXPECT_EQ(SharedDocuments::taking_order(0, 4, size_of), Order{});

  // The 2 is matched by the two calls of leave further down.
  SharedDocuments share(SharedDocuments::taking_order(6, 3, size_of), 2);
  share.open();
  Order taken;
  // Five takes out of six leave document 5 at the end of the order, never handed out.
  for (int i = 0; i < 5; ++i) taken.push_back(*share.take());
  EXPECT_EQ(taken, (Order{0, 1, 2, 4, 3}));
  for (const std::size_t document : {1, 0, 4})
    share.finish(document, {}, SharedDocuments::Outcome::go_on);
  // Document 4 is finished too but is held back, because 2 and 3 come before it in the script and
  // are not finished.
  EXPECT_EQ(share.newly_finished(), (Order{0, 1}));
  share.finish(2, {}, SharedDocuments::Outcome::go_on);
  // Only 2 is new: 0 and 1 were told before, and 4 still waits for 3.
  EXPECT_EQ(share.newly_finished(), Order{2});
  // Document 3 ends its office's block, document 5 is never taken.
  share.finish(3, {}, SharedDocuments::Outcome::end_block);
  // Both workers have to leave before the wait can succeed with a timeout of zero.
  share.leave();
  share.leave();
  EXPECT_TRUE(share.wait_for_workers(std::chrono::milliseconds(0)));
  // Finishing 3 also releases 4, although 3 ended its block.
  EXPECT_EQ(share.newly_finished(), (Order{3, 4}));
  EXPECT_EQ(share.first_untold(), 5u);
}

}  // namespace
}  // namespace brivane
