// The office ends with the process that started it, whatever ends that process, and the next
// start removes what a run that ended unexpectedly left behind.

#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "office_test_support.h"
#include "platform/office/office_script_executor.h"
#include "platform/office/office_session.h"
#include "platform/office/process/office_leftovers.h"
#include "platform/office/process/process_group.h"
#include "platform/office/uno/office_connection.h"
#include "platform/script/run_stop.h"
#include "platform/script/script_error_number.h"
#include "script_text.h"

namespace brivane {
namespace {

namespace fs = std::filesystem;
using testing::document_lines;
using testing::eventually;
using testing::OfficeSandbox;
using testing::tell_block;

// The children of a process, from the parent field of /proc/<pid>/stat.
std::vector<pid_t> children_of(pid_t parent) {
  std::vector<pid_t> children;
  for (const auto& entry : fs::directory_iterator("/proc")) {
    const auto stat = testing::read_file(entry.path() / "stat");
    const auto close = stat.rfind(')');
    if (close == std::string::npos) continue;
    std::istringstream fields(stat.substr(close + 1));
    char state = 0;
    pid_t parent_id = 0;
    if (fields >> state >> parent_id && parent_id == parent && state != 'Z') {
      children.push_back(std::stoi(entry.path().filename().string()));
    }
  }
  return children;
}

// The command-line runner at work on a script that converts several documents, with its second
// block's documents shared out over three offices.
class RunningScript {
 public:
  explicit RunningScript(const OfficeSandbox& box)
      : box_(box),
        runner_({"/usr/bin/env", "XDG_CACHE_HOME=" + testing::cache_home(),
                 std::string(BRIVANE_BINARY_DIR) + "/platform/office/cli/brivane-run-script",
                 "--offices", "3", box.dir().write("script.txt", script(box))},
                {.working_folder = {},
                 .output_path = box.dir() / "runner.log",
                 .search_path = false,
                 .temp_folder = box.temp_folder(),
                 .variables = {}}) {}

  pid_t pid() const { return runner_.id(); }
  ProcessGroup& process() { return runner_; }

  // Waits until the offices have written a document of the second block and at least two of
  // them are at work (the first block writes one document, and at most its staging place is
  // beside it).
  bool wait_until_mid_run() const {
    return eventually(
        [&] {
          return testing::file_names_in(box_.out("")).size() >= 3 &&
                 office_pipes().size() >= 2 * pipes_per_office &&
                 !testing::processes_mentioning(box_.temp_folder()).empty();
        },
        std::chrono::seconds(120));
  }

  static constexpr std::size_t pipes_per_office = 2;

  // The pipes the runner's offices listen on, as their private folders list them.
  std::vector<std::string> office_pipes() const {
    std::vector<std::string> pipes;
    for (const auto& folder : testing::file_names_in(box_.temp_folder())) {
      std::istringstream list(testing::read_file(box_.temp_folder() + "/" + folder + "/pipes"));
      for (std::string line; std::getline(list, line);) pipes.push_back(line);
    }
    return pipes;
  }

 private:
  // Two blocks: the office the first one leaves is at work on the second.
  static std::string script(const OfficeSandbox& box) {
    std::string body;
    for (int i = 0; i < 6; ++i) {
      for (const auto* sample : {"office/memo.docx", "iwork/testPages2013.pages"}) {
        const auto stem = std::to_string(i) + "-" + fs::path(sample).stem().string();
        body += document_lines(box.sample(sample), {{box.out(stem + ".docx"), "Microsoft Word"},
                                                    {box.out(stem + ".pdf"), "PDF"}});
      }
    }
    return tell_block("Numbers.app", document_lines(box.sample("office/budget.xlsx"),
                                                    {{box.out("budget.pdf"), "PDF"}})) +
           tell_block("Pages.app", body);
  }

  const OfficeSandbox& box_;
  ProcessGroup runner_;
};

// No office process, private folder or pipe.
bool no_office_left(const OfficeSandbox& box, const std::vector<std::string>& pipes) {
  for (const auto& pipe : pipes) {
    if (fs::exists(fs::symlink_status(pipe))) return false;
  }
  return testing::processes_mentioning(box.dir().path()).empty() && fs::is_empty(box.temp_folder());
}

// Every file in the target folder is a finished document: no staging place, no lock or scratch
// file of the office.
void expect_only_complete_documents(const OfficeSandbox& box) {
  for (const auto& name : testing::file_names_in(box.out(""))) {
    EXPECT_TRUE(testing::is_real_document(box.out(name))) << name;
  }
}

TEST(OfficeLifetime, TheOfficeEndsWithTheRunnerWhateverEndsIt) {
  for (const int signal_number : {SIGINT, SIGTERM, SIGHUP, SIGKILL}) {
    SCOPED_TRACE(strsignal(signal_number));
    OfficeSandbox box;
    RunningScript run(box);
    ASSERT_TRUE(run.wait_until_mid_run()) << testing::read_file(box.dir() / "runner.log");
    const auto pipes = run.office_pipes();
    EXPECT_GE(pipes.size(), 2 * RunningScript::pipes_per_office);
    kill(run.pid(), signal_number);
    ASSERT_TRUE(run.process().wait(std::chrono::seconds(30), {}));
    EXPECT_EQ(run.process().exit_status(), 128 + signal_number);
    EXPECT_TRUE(eventually([&] { return no_office_left(box, pipes); }, std::chrono::seconds(20)));
    expect_only_complete_documents(box);
    box.expect_nothing_left_behind({run.pid()});
  }
}

TEST(OfficeLifetime, TheNextStartRemovesWhatADeadRunLeft) {
  OfficeSandbox box;
  RunningScript run(box);
  ASSERT_TRUE(run.wait_until_mid_run()) << testing::read_file(box.dir() / "runner.log");
  const auto pipes = run.office_pipes();
  // The runner and its watchdog end at once: nothing is left to end the office.
  for (const auto child : children_of(run.pid())) {
    if (testing::read_file("/proc/" + std::to_string(child) + "/cmdline") ==
        testing::read_file("/proc/" + std::to_string(run.pid()) + "/cmdline")) {
      kill(child, SIGKILL);
    }
  }
  kill(run.pid(), SIGKILL);
  ASSERT_TRUE(run.process().wait(std::chrono::seconds(30), {}));
  ASSERT_FALSE(testing::processes_mentioning(box.temp_folder()).empty())
      << "the dead run's office should still be running";

  OfficeScriptExecutor executor(box.settings());
  const auto errors =
      executor.run(tell_block("Pages.app", document_lines(box.sample("office/memo.docx"),
                                                          {{box.out("after.pdf"), "PDF"}})));
  EXPECT_TRUE(errors.empty());
  EXPECT_TRUE(testing::is_real_document(box.out("after.pdf")));
  EXPECT_TRUE(eventually([&] { return no_office_left(box, pipes); }, std::chrono::seconds(10)));
  // The staging place of the dead run's export goes with the next export into its folder.
  expect_only_complete_documents(box);
  box.expect_nothing_left_behind({run.pid()});
}

// An office makes its connection pipe while it starts, before the runner can see it among the
// office's pipes: a runner killed then leaves no pipe. The office here makes its pipe and then
// never answers.
TEST(OfficeLifetime, ARunnerKilledWhileItsOfficeStartsLeavesNoPipe) {
  OfficeSandbox box;
  const auto real_program = fs::path(OfficeSettings::default_executable()).parent_path().string();
  const auto launcher =
      box.dir().write("office/soffice", "#!/bin/sh\nexec '" + real_program + "/soffice' \"$@\"\n");
  // The profile template is made by the real office; the office proper makes its pipe and waits.
  const auto program = box.dir().write(
      "office/soffice.bin",
      "#!/bin/sh\ncase \"$*\" in *--accept=pipe,name=*)\n"
      "  name=${*##*--accept=pipe,name=}; name=${name%%;*}\n"
      "  exec perl -MSocket -e 'socket(S, PF_UNIX, SOCK_STREAM, 0) or die; "
      "bind(S, pack_sockaddr_un($ARGV[0])) or die; sleep 600' \"/tmp/OSL_PIPE_$(id -u)_$name\" ;;\n"
      "esac\nexec '" +
          real_program + "/soffice.bin' \"$@\"\n");
  for (const auto* file : {"bootstraprc", "types.rdb"})
    box.dir().write("office/" + std::string(file));
  chmod(launcher.c_str(), 0755);
  chmod(program.c_str(), 0755);
  ProcessGroup runner(
      {"/usr/bin/env", "XDG_CACHE_HOME=" + (box.dir() / "cache"),
       std::string(BRIVANE_BINARY_DIR) + "/platform/office/cli/brivane-run-script", "--offices",
       "1",
       box.dir().write("script.txt",
                       tell_block(launcher, document_lines(box.sample("office/memo.docx"), {})))},
      {.working_folder = {},
       .output_path = box.dir() / "runner.log",
       .search_path = false,
       .temp_folder = box.temp_folder(),
       .variables = {}});
  const auto pipe_start =
      "OSL_PIPE_" + std::to_string(getuid()) + "_brivane-" + std::to_string(runner.id()) + "-";
  const auto pipes = [&] {
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator("/tmp")) {
      if (entry.path().filename().string().rfind(pipe_start, 0) == 0) found.push_back(entry.path());
    }
    return found;
  };
  ASSERT_TRUE(eventually([&] { return !pipes().empty(); }, std::chrono::seconds(60)))
      << testing::read_file(box.dir() / "runner.log");
  kill(runner.id(), SIGKILL);
  ASSERT_TRUE(runner.wait(std::chrono::seconds(30), {}));
  // Looked at as soon as the watchdog is gone: any later office start on the machine removes
  // the pipes of runs that are gone.
  ASSERT_TRUE(eventually([&] { return no_office_left(box, {}); }, std::chrono::seconds(20)));
  EXPECT_TRUE(pipes().empty());
  box.expect_nothing_left_behind({runner.id()});
}

// The pipe an office makes for later starts of its installation is on the watchdog's list
// before the office starts, under the name the office gives it, whatever its folder is called.
TEST(OfficeLifetime, TheOfficesInstancePipeIsNamedBeforeItStartsAndGoesWithIt) {
  OfficeSandbox box;
  auto settings = box.settings();
  settings.temp_folder = box.dir().mkdir("tmp with space, 100% é");
  OfficeEnvironment environment(settings);
  std::string pipe;
  {
    OfficeSession office(environment, settings.executable);
    const auto profile = fs::path(office.staging_folder()).parent_path() / "profile";
    pipe = OfficeLeftovers::connection_pipe(OfficeConnection::instance_pipe_name(profile));
    EXPECT_TRUE(fs::is_socket(pipe)) << pipe;
  }
  EXPECT_FALSE(fs::exists(fs::symlink_status(pipe))) << pipe;
  EXPECT_TRUE(fs::is_empty(settings.temp_folder));
  box.expect_nothing_left_behind();
}

// A block leaves its office to the next while the office is in good order; whatever office is
// left when the run ends ends with the run.
TEST(OfficeLifetime, TheBlocksOfARunShareAnOfficeThatEndsWithTheRun) {
  struct Case {
    const char* name;
    bool first_block_closes;  // or leaves its document open: its office then goes with it
    std::size_t offices;
  };
  for (const auto& c : {Case{"all closed", true, 1}, Case{"one left open", false, 2}}) {
    SCOPED_TRACE(c.name);
    OfficeSandbox box;
    auto memo = document_lines(box.sample("office/memo.docx"), {{box.out("memo.pdf"), "PDF"}});
    if (!c.first_block_closes) memo.erase(memo.find("  close document 1\n"));
    // The last block ends without "quit".
    const auto script =
        tell_block("Pages.app", memo) +
        tell_block("Numbers.app", document_lines(box.sample("office/budget.xlsx"),
                                                 {{box.out("budget.pdf"), "PDF"}})) +
        tell_block("Keynote.app",
                   document_lines(box.sample("office/deck.pptx"), {{box.out("deck.pdf"), "PDF"}}),
                   false);
    OfficeScriptExecutor executor(box.settings());
    const auto errors = executor.run(script);
    EXPECT_TRUE(errors.empty());
    for (const auto* name : {"memo.pdf", "budget.pdf", "deck.pdf"}) {
      EXPECT_TRUE(testing::is_real_document(box.out(name))) << name;
    }
    EXPECT_EQ(executor.environment().offices_started(), c.offices);
    EXPECT_EQ(executor.environment().office_process_group(), 0);
    box.expect_nothing_left_behind();
  }
}

// Quitting during a run: the office's work at hand is given up at once and nothing further runs.
TEST(OfficeLifetime, AStoppedRunEndsItsOfficeAtOnceAndRunsNothingMore) {
  OfficeSandbox box;
  const auto script =
      tell_block(
          "Pages.app",
          document_lines(box.sample("office/memo.docx"), {{box.out("memo.pdf"), "PDF"}}) +
              document_lines(box.sample("office/sample.docx"), {{box.out("sample.pdf"), "PDF"}})) +
      tell_block("Numbers.app", document_lines(box.sample("office/budget.xlsx"),
                                               {{box.out("budget.pdf"), "PDF"}}));
  OfficeScriptExecutor executor(box.settings());
  // The user quits while the office loads the first document.
  executor.set_wait_hook([&executor] {
    if (executor.environment().activity() == OfficeActivity::loading) RunStop::request();
  });
  const auto errors = executor.run(script);
  const bool stopped = RunStop::is_requested();
  RunStop::clear();
  EXPECT_TRUE(stopped);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].number, script_error_user_canceled);
  EXPECT_NE(errors[0].message.find("the run was stopped"), std::string::npos) << errors[0].message;
  EXPECT_EQ(executor.environment().offices_started(), 1u);
  EXPECT_TRUE(testing::file_names_in(box.out("")).empty());
  box.expect_nothing_left_behind();
}

}  // namespace
}  // namespace brivane
