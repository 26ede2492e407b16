#pragma once
// ChildProcess: a program started directly (no shell) with its arguments as given: standard input
// from /dev/null, no descriptor of ours but the standard ones passed on. It is reaped by the
// object, so it never stays a zombie; one still running when the object goes is killed.

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace brivane {

class ChildProcess {
 public:
  struct Options {
    std::string working_folder;  // empty: the caller's
    // Standard output and error are appended to this file; empty: /dev/null.
    std::string output_path;
    // When set, standard output goes to this descriptor instead and error to /dev/null.
    int output_descriptor = -1;
    bool search_path = false;        // look the program up in PATH
    bool own_process_group = false;  // lead a process group of its own
    // Start with no signal blocked and the common ones at their default action, whatever this
    // process blocks or ignores.
    bool default_signals = false;
    std::vector<std::string> variables;  // "NAME=value" set in the program's environment
  };

  // Throws Error when the program cannot be started.
  ChildProcess(const std::vector<std::string>& arguments, const Options& options);
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  pid_t id() const { return pid_; }
  // False once the program has ended (it is then reaped).
  bool is_running();
  // The exit code, or 128 + the signal that ended it (-1 when it could not be reaped); empty
  // while it runs.
  std::optional<int> exit_status() const { return exit_status_; }
  // Waits until the program ends, calling waiting() every few tens of milliseconds; false when
  // the limit passed first.
  bool wait(std::chrono::milliseconds limit, const std::function<void()>& waiting);
  // Waits as long as the program runs; answers its exit status.
  int wait_for_end();

 private:
  void reap(int status);

  pid_t pid_ = -1;
  std::optional<int> exit_status_;
};

}  // namespace brivane
