/*
 * Starts a program with posix_spawn and follows it until its end has been collected. The
 * constructor prepares descriptors, signals and environment, and these take effect in the child
 * only. is_running, wait and wait_for_end collect the end with waitpid and record it in
 * exit_status_. Once that is set the process id is no longer used, since the system may give it to
 * another process.
 */
#include "platform/foundation/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <thread>

#include "platform/runtime/error.h"

extern char** environ;

namespace brivane {

namespace {

constexpr auto poll_interval = std::chrono::milliseconds(20);

// This process's environment with the given variables set.
std::vector<std::string> environment_with(const std::vector<std::string>& set) {
  std::vector<std::string> variables;
  for (char** entry = environ; *entry; ++entry) {
    const bool replaced = std::any_of(set.begin(), set.end(), [&](const std::string& variable) {
      // The name is compared with its "=", so "PATH=/x" replaces "PATH=/bin" but leaves "PATHS=1"
      // alone.
      const auto name = variable.substr(0, variable.find('=') + 1);
      return std::strncmp(*entry, name.c_str(), name.size()) == 0;
    });
    if (!replaced) variables.emplace_back(*entry);
  }
  variables.insert(variables.end(), set.begin(), set.end());
  return variables;
}

void add_output(posix_spawn_file_actions_t& actions, const ChildProcess::Options& options) {
  if (options.output_descriptor >= 0) {
    posix_spawn_file_actions_adddup2(&actions, options.output_descriptor, 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    return;
  }
  const auto output = options.output_path.empty() ? std::string("/dev/null") : options.output_path;
  posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_APPEND,
                                   0600);
  // Comes after the opening of 1, so both streams share one open file and append to it in turn.
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
}

void set_attributes(posix_spawnattr_t& attributes, const ChildProcess::Options& options) {
  short flags = 0;
  if (options.own_process_group) {
    flags |= POSIX_SPAWN_SETPGROUP;
    // Group 0 makes the child's own process id its group id.
    posix_spawnattr_setpgroup(&attributes, 0);
  }
  if (options.default_signals) {
    flags |= POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF;
    sigset_t signals;
    sigemptyset(&signals);
    // The mask is taken while the set is still empty; after the additions below it would block
    // those signals instead.
    posix_spawnattr_setsigmask(&attributes, &signals);
    // Signals this process ignores would stay ignored in the child.
    for (const int number :
         {SIGPIPE, SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGCHLD, SIGUSR1, SIGUSR2}) {
      sigaddset(&signals, number);
    }
    posix_spawnattr_setsigdefault(&attributes, &signals);
  }
  posix_spawnattr_setflags(&attributes, flags);
}

}  // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& arguments, const Options& options) {
  std::vector<char*> argv;
  // The pointers refer to the caller's strings, which outlive the spawn call. The list must hold
  // at least the program itself.
  for (const auto& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  add_output(actions, options);
  // File actions run in the order they were added: the output descriptor has been copied to 1 by
  // now, so the original can be closed with the rest.
  posix_spawn_file_actions_addclosefrom_np(&actions, 3);
  if (!options.working_folder.empty()) {
    // Comes after the output file is opened, so a relative output path counts from the caller's
    // folder, not the working folder.
    posix_spawn_file_actions_addchdir_np(&actions, options.working_folder.c_str());
  }
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  set_attributes(attributes, options);

  auto variables = environment_with(options.variables);
  std::vector<char*> envp;
  for (auto& variable : variables) envp.push_back(variable.data());
  envp.push_back(nullptr);

  const int result =
      options.search_path
          ? posix_spawnp(&pid_, argv[0], &actions, &attributes, argv.data(), envp.data())
          : posix_spawn(&pid_, argv[0], &actions, &attributes, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  // posix_spawn returns the error number itself, so the message is made from the result and not
  // from errno.
  if (result != 0) {
    pid_ = -1;
    throw Error("cannot start " + arguments.front() + ": " + std::strerror(result));
  }
}

ChildProcess::~ChildProcess() {
  if (pid_ > 0 && !exit_status_) {
    ::kill(pid_, SIGKILL);
    // A killed child stays a zombie until its status is collected.
    wait_for_end();
  }
}

void ChildProcess::reap(int status) {
  // An exit with code 3 gives 3; an end by SIGKILL, signal 9, gives 137.
  exit_status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

bool ChildProcess::is_running() {
  if (exit_status_) return false;
  int status = 0;
  const pid_t result = waitpid(pid_, &status, WNOHANG);
  if (result == pid_) {
    reap(status);
    return false;
  }
  // There is no child left to wait for, so its real status is lost; -1 still marks it as ended.
  if (result < 0 && errno == ECHILD) {
    exit_status_ = -1;
    return false;
  }
  return true;
}

bool ChildProcess::wait(std::chrono::milliseconds limit, const std::function<void()>& waiting) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  // A descriptor that turns readable when the program ends wakes the wait at once, where a sleep
  // would add up to a poll interval to every short program (a package being packed); without
  // one (an old kernel) the wait looks every interval.
  const int ended = is_running() ? static_cast<int>(syscall(SYS_pidfd_open, pid_, 0)) : -1;
  bool done = true;
  while (is_running()) {
    // Checked after is_running, so a program that has ended by the deadline still counts as done.
    if (std::chrono::steady_clock::now() >= deadline) {
      done = false;
      break;
    }
    if (waiting) waiting();
    if (ended >= 0) {
      pollfd descriptor{ended, POLLIN, 0};
      // The timeout keeps waiting() being called and the deadline being checked while the program
      // runs on.
      poll(&descriptor, 1, static_cast<int>(poll_interval.count()));
    } else {
      std::this_thread::sleep_for(poll_interval);
    }
  }
  if (ended >= 0) close(ended);
  return done;
}

int ChildProcess::wait_for_end() {
  while (!exit_status_) {
    int status = 0;
    const pid_t result = waitpid(pid_, &status, 0);
    if (result == pid_) {
      reap(status);
    } else if (result < 0 && errno != EINTR) {
      // An interrupted wait is simply repeated; any other failure is recorded as -1, which ends
      // the loop.
      exit_status_ = -1;
    }
  }
  return *exit_status_;
}

}  // namespace brivane
