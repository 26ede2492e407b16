#pragma once
// ProcessGroup: a program started as the leader of a process group of its own, so that it and
// everything it starts can be ended together. The office launcher starts the office as a child,
// and a hung office must never outlive the script that started it.

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/child_process.h"

namespace brivane {

class ProcessGroup {
 public:
  struct Options {
    std::string working_folder;          // empty: the caller's
    std::string output_path;             // standard output and error go here; empty: /dev/null
    bool search_path = false;            // look the program up in PATH
    std::string temp_folder;             // the program's TMPDIR; empty: the caller's
    std::vector<std::string> variables;  // "NAME=value" set in the program's environment
  };

  // Throws Error when the program cannot be started.
  ProcessGroup(const std::vector<std::string>& arguments, const Options& options);
  // Ends whatever of the group is still running.
  ~ProcessGroup();
  ProcessGroup(const ProcessGroup&) = delete;
  ProcessGroup& operator=(const ProcessGroup&) = delete;

  pid_t id() const { return leader_.id(); }
  // False once the leader has ended (it is then reaped).
  bool is_running() { return leader_.is_running(); }
  // The leader's exit code, or 128 + the signal that ended it; empty while it runs.
  std::optional<int> exit_status() const { return leader_.exit_status(); }
  // Waits until the leader ends, calling waiting() every few tens of milliseconds; false when
  // the limit passed first.
  bool wait(std::chrono::milliseconds limit, const std::function<void()>& waiting);
  // Sends the signal to every process of the group.
  void signal(int number) const;
  // SIGKILL to the group; reaps the leader and waits for the other members to go. Pipes the
  // members listen or listened on are removed, as killed processes cannot remove them themselves.
  void kill();
  // Takes note of the pipes the members listen on, so that kill() can remove them even when the
  // members are gone by then.
  void note_pipes();
  const std::vector<std::string>& pipes() const { return pipes_; }
  // Ends the group politely: SIGTERM, then SIGKILL after the grace period.
  void terminate(std::chrono::milliseconds grace, const std::function<void()>& waiting);
  // The resident memory of all members together.
  std::uint64_t resident_bytes() const;
  // The processor time all members have used so far.
  std::chrono::milliseconds cpu_time() const;
  // How often resident_bytes() and cpu_time() look for members that joined the group; in
  // between they read the members they know.
  static constexpr std::chrono::milliseconds member_rescan{2000};

  // The processes of a group that have not ended (zombies excluded).
  static std::vector<pid_t> members(pid_t group);

 private:
  // The members as last seen. Both figures are read many times a second while the office
  // works, and finding the members means reading every process of the machine: on a busy
  // machine that takes milliseconds of the thread that waits for the office.
  const std::vector<pid_t>& known_members() const;

  ChildProcess leader_;
  std::vector<std::string> pipes_;
  mutable std::vector<pid_t> known_members_;
  mutable std::chrono::steady_clock::time_point members_seen_{};
};

}  // namespace brivane
