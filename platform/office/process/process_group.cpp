#include "platform/office/process/process_group.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <thread>

#include "platform/office/process/office_leftovers.h"
#include "platform/runtime/error.h"

extern char** environ;

namespace brivane {

namespace {

constexpr auto poll_interval = std::chrono::milliseconds(20);

std::vector<pid_t> all_processes() {
  std::vector<pid_t> pids;
  if (DIR* proc = opendir("/proc")) {
    while (const dirent* entry = readdir(proc)) {
      char* end = nullptr;
      const long pid = std::strtol(entry->d_name, &end, 10);
      if (pid > 0 && end && *end == '\0') pids.push_back(static_cast<pid_t>(pid));
    }
    closedir(proc);
  }
  return pids;
}

struct ProcessStat {
  char state = 0;
  pid_t group = 0;
  std::uint64_t cpu_ticks = 0;  // user and system
  std::uint64_t resident_pages = 0;
};

// The fields of /proc/<pid>/stat the group needs; the name may hold anything, so the fields are
// read after its closing parenthesis: state, parent, group, then fields 6 to 13, user and system
// time (14, 15), fields 16 to 23, and the resident set (24).
std::optional<ProcessStat> read_stat(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(in, line)) return std::nullopt;
  const auto close = line.rfind(')');
  if (close == std::string::npos) return std::nullopt;
  std::istringstream fields(line.substr(close + 1));
  ProcessStat stat;
  pid_t parent = 0;
  if (!(fields >> stat.state >> parent >> stat.group)) return std::nullopt;
  std::string skipped;
  for (int field = 6; field <= 13; ++field) fields >> skipped;
  std::uint64_t user = 0, system = 0;
  if (fields >> user >> system) stat.cpu_ticks = user + system;
  for (int field = 16; field <= 23; ++field) fields >> skipped;
  fields >> stat.resident_pages;
  return stat;
}

std::set<unsigned long> socket_inodes(pid_t pid) {
  std::set<unsigned long> inodes;
  const auto folder = "/proc/" + std::to_string(pid) + "/fd";
  if (DIR* fds = opendir(folder.c_str())) {
    while (const dirent* entry = readdir(fds)) {
      char target[128];
      const auto path = folder + "/" + entry->d_name;
      const auto n = readlink(path.c_str(), target, sizeof target - 1);
      if (n <= 0) continue;
      target[n] = '\0';
      unsigned long inode = 0;
      if (std::sscanf(target, "socket:[%lu]", &inode) == 1) inodes.insert(inode);
    }
    closedir(fds);
  }
  return inodes;
}

// The named pipes (Unix sockets in the file system) the office made for its connections.
std::vector<std::string> office_pipes(const std::vector<pid_t>& pids) {
  std::set<unsigned long> inodes;
  for (const auto pid : pids) inodes.merge(socket_inodes(pid));
  std::vector<std::string> paths;
  const auto start = OfficeLeftovers::pipe_name_start();
  std::ifstream table("/proc/net/unix");
  std::string line;
  std::getline(table, line);
  while (std::getline(table, line)) {
    std::istringstream fields(line);
    std::string slot, refs, protocol, flags, type, state, path;
    unsigned long inode = 0;
    if (!(fields >> slot >> refs >> protocol >> flags >> type >> state >> inode >> path)) continue;
    const auto name = path.substr(path.rfind('/') + 1);
    if (inodes.count(inode) && path[0] == '/' && name.rfind(start, 0) == 0) {
      paths.push_back(path);
    }
  }
  return paths;
}

}  // namespace

ProcessGroup::ProcessGroup(const std::vector<std::string>& arguments, const Options& options) {
  std::vector<char*> argv;
  for (const auto& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  const auto output = options.output_path.empty() ? std::string("/dev/null") : options.output_path;
  posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_APPEND,
                                   0600);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  posix_spawn_file_actions_addclosefrom_np(&actions, 3);
  if (!options.working_folder.empty()) {
    posix_spawn_file_actions_addchdir_np(&actions, options.working_folder.c_str());
  }

  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setflags(&attributes,
                           POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  posix_spawnattr_setpgroup(&attributes, 0);
  sigset_t signals;
  sigemptyset(&signals);
  posix_spawnattr_setsigmask(&attributes, &signals);
  // Signals this process ignores would stay ignored in the child.
  for (const int number : {SIGPIPE, SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGCHLD, SIGUSR1, SIGUSR2}) {
    sigaddset(&signals, number);
  }
  posix_spawnattr_setsigdefault(&attributes, &signals);

  auto set = options.variables;
  if (!options.temp_folder.empty()) set.push_back("TMPDIR=" + options.temp_folder);
  std::vector<std::string> variables;
  for (char** entry = environ; *entry; ++entry) {
    const bool replaced = std::any_of(set.begin(), set.end(), [&](const std::string& variable) {
      const auto name = variable.substr(0, variable.find('=') + 1);
      return std::strncmp(*entry, name.c_str(), name.size()) == 0;
    });
    if (!replaced) variables.emplace_back(*entry);
  }
  variables.insert(variables.end(), set.begin(), set.end());
  std::vector<char*> envp;
  for (auto& variable : variables) envp.push_back(variable.data());
  envp.push_back(nullptr);

  pid_t pid = -1;
  const int result =
      options.search_path
          ? posix_spawnp(&pid, argv[0], &actions, &attributes, argv.data(), envp.data())
          : posix_spawn(&pid, argv[0], &actions, &attributes, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  if (result != 0) {
    throw Error("cannot start " + arguments.front() + ": " + std::strerror(result));
  }
  leader_ = pid;
}

ProcessGroup::~ProcessGroup() {
  if (leader_ > 0) kill();
}

void ProcessGroup::reap(int status) {
  exit_status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

bool ProcessGroup::is_running() {
  if (exit_status_) return false;
  int status = 0;
  const pid_t result = waitpid(leader_, &status, WNOHANG);
  if (result == leader_) {
    reap(status);
    return false;
  }
  if (result < 0 && errno == ECHILD) {
    exit_status_ = -1;
    return false;
  }
  return true;
}

bool ProcessGroup::wait(std::chrono::milliseconds limit, const std::function<void()>& waiting) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  // A descriptor that turns readable when the leader ends wakes the wait at once, where a sleep
  // would add up to a poll interval to every short program (a package being packed); without
  // one (an old kernel) the wait looks every interval.
  const int ended = is_running() ? static_cast<int>(syscall(SYS_pidfd_open, leader_, 0)) : -1;
  bool done = true;
  while (is_running()) {
    if (std::chrono::steady_clock::now() >= deadline) {
      done = false;
      break;
    }
    if (waiting) waiting();
    if (ended >= 0) {
      pollfd descriptor{ended, POLLIN, 0};
      poll(&descriptor, 1, static_cast<int>(poll_interval.count()));
    } else {
      std::this_thread::sleep_for(poll_interval);
    }
  }
  if (ended >= 0) close(ended);
  return done;
}

void ProcessGroup::signal(int number) const {
  if (leader_ > 0) ::kill(-leader_, number);
}

void ProcessGroup::note_pipes() {
  for (auto& path : office_pipes(members(leader_))) {
    if (std::find(pipes_.begin(), pipes_.end(), path) == pipes_.end()) pipes_.push_back(path);
  }
}

void ProcessGroup::kill() {
  note_pipes();
  signal(SIGKILL);
  if (!exit_status_) {
    int status = 0;
    if (waitpid(leader_, &status, 0) == leader_) {
      reap(status);
    } else {
      exit_status_ = -1;
    }
  }
  // Members that were not our children are reaped by their new parent; give it a moment.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!members(leader_).empty() && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(poll_interval);
  }
  for (const auto& path : pipes_) {
    struct stat info {};
    if (lstat(path.c_str(), &info) == 0 && S_ISSOCK(info.st_mode)) unlink(path.c_str());
  }
}

void ProcessGroup::terminate(std::chrono::milliseconds grace,
                             const std::function<void()>& waiting) {
  if (members(leader_).empty() && !is_running()) return;
  signal(SIGTERM);
  wait(grace, waiting);
  if (!members(leader_).empty() || is_running()) kill();
}

const std::vector<pid_t>& ProcessGroup::known_members() const {
  const auto now = std::chrono::steady_clock::now();
  if (known_members_.empty() || now - members_seen_ >= member_rescan) {
    known_members_ = members(leader_);
    members_seen_ = now;
  }
  return known_members_;
}

std::uint64_t ProcessGroup::resident_bytes() const {
  std::uint64_t pages = 0;
  for (const auto pid : known_members()) {
    // A member that ended meanwhile (its id perhaps taken by another process) counts nothing.
    if (const auto stat = read_stat(pid); stat && stat->group == leader_ && stat->state != 'Z') {
      pages += stat->resident_pages;
    }
  }
  return pages * static_cast<std::uint64_t>(sysconf(_SC_PAGESIZE));
}

std::chrono::milliseconds ProcessGroup::cpu_time() const {
  const auto ticks_per_second = sysconf(_SC_CLK_TCK);
  std::uint64_t ticks = 0;
  for (const auto pid : known_members()) {
    if (const auto stat = read_stat(pid); stat && stat->group == leader_) ticks += stat->cpu_ticks;
  }
  return std::chrono::milliseconds(ticks_per_second > 0 ? ticks * 1000 / ticks_per_second : 0);
}

std::vector<pid_t> ProcessGroup::members(pid_t group) {
  std::vector<pid_t> result;
  if (group <= 0) return result;
  for (const auto pid : all_processes()) {
    const auto stat = read_stat(pid);
    if (stat && stat->group == group && stat->state != 'Z') result.push_back(pid);
  }
  return result;
}

}  // namespace brivane
