#pragma once
// OfficeWatchdog: a small process that sees to it that an office never outlives the process
// that started it. It waits on a socket only this process holds; when the socket closes without
// a word (this process ended: a signal, a crash, kill -9), it kills the office's process group
// and removes what the office had in use (its private folder, its pipes, the staging place of an
// export). When the office is ended in order, the watchdog is told to leave and does nothing.
//
// The watchdog is a fork of this process that makes system calls only: no allocation, no locks,
// so forking a process full of threads is safe. It runs in a process group of its own, out of
// reach of the terminal's signals.

#include <sys/types.h>

#include <string>

namespace brivane {

class OfficeWatchdog {
 public:
  // Throws Error when the watchdog cannot be started.
  explicit OfficeWatchdog(pid_t office_group);
  // Tells the watchdog to leave without acting, and reaps it.
  ~OfficeWatchdog();
  OfficeWatchdog(const OfficeWatchdog&) = delete;
  OfficeWatchdog& operator=(const OfficeWatchdog&) = delete;

  pid_t id() const { return pid_; }
  // A file or folder (with everything in it) to remove when this process ends unexpectedly.
  void remove_at_death(const std::string& path);
  // Every file or folder whose path begins with path_prefix ("/folder/name-start"), made before
  // or after this call, to remove when this process ends unexpectedly: a place can be on the list
  // before it is made, so no moment is left in which it exists and is not.
  void remove_at_death_all_starting_with(const std::string& path_prefix);
  // A path or prefix removed in order meanwhile.
  void forget(const std::string& path);
  void forget_all_starting_with(const std::string& path_prefix);

 private:
  void send(char kind, const std::string& path);

  pid_t pid_ = -1;
  int socket_ = -1;
};

}  // namespace brivane
