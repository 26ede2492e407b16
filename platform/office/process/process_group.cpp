#include "platform/office/process/process_group.h"

#include <dirent.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <thread>

#include "platform/office/process/office_leftovers.h"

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

ChildProcess::Options leader_options(const ProcessGroup::Options& options) {
  auto variables = options.variables;
  if (!options.temp_folder.empty()) variables.push_back("TMPDIR=" + options.temp_folder);
  return {.working_folder = options.working_folder,
          .output_path = options.output_path,
          .output_descriptor = -1,
          .search_path = options.search_path,
          .own_process_group = true,
          .default_signals = true,
          .variables = std::move(variables)};
}

}  // namespace

ProcessGroup::ProcessGroup(const std::vector<std::string>& arguments, const Options& options)
    : leader_(arguments, leader_options(options)) {}

ProcessGroup::~ProcessGroup() {
  kill();
}

bool ProcessGroup::wait(std::chrono::milliseconds limit, const std::function<void()>& waiting) {
  return leader_.wait(limit, waiting);
}

void ProcessGroup::signal(int number) const {
  ::kill(-leader_.id(), number);
}

void ProcessGroup::note_pipes() {
  for (auto& path : office_pipes(members(leader_.id()))) {
    if (std::find(pipes_.begin(), pipes_.end(), path) == pipes_.end()) pipes_.push_back(path);
  }
}

void ProcessGroup::kill() {
  note_pipes();
  signal(SIGKILL);
  leader_.wait_for_end();
  // Members that were not our children are reaped by their new parent; give it a moment.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!members(leader_.id()).empty() && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(poll_interval);
  }
  for (const auto& path : pipes_) {
    struct stat info {};
    if (lstat(path.c_str(), &info) == 0 && S_ISSOCK(info.st_mode)) unlink(path.c_str());
  }
}

void ProcessGroup::terminate(std::chrono::milliseconds grace,
                             const std::function<void()>& waiting) {
  if (members(leader_.id()).empty() && !is_running()) return;
  signal(SIGTERM);
  wait(grace, waiting);
  if (!members(leader_.id()).empty() || is_running()) kill();
}

const std::vector<pid_t>& ProcessGroup::known_members() const {
  const auto now = std::chrono::steady_clock::now();
  if (known_members_.empty() || now - members_seen_ >= member_rescan) {
    known_members_ = members(leader_.id());
    members_seen_ = now;
  }
  return known_members_;
}

std::uint64_t ProcessGroup::resident_bytes() const {
  std::uint64_t pages = 0;
  for (const auto pid : known_members()) {
    // A member that ended meanwhile (its id perhaps taken by another process) counts nothing.
    if (const auto stat = read_stat(pid);
        stat && stat->group == leader_.id() && stat->state != 'Z') {
      pages += stat->resident_pages;
    }
  }
  return pages * static_cast<std::uint64_t>(sysconf(_SC_PAGESIZE));
}

std::chrono::milliseconds ProcessGroup::cpu_time() const {
  const auto ticks_per_second = sysconf(_SC_CLK_TCK);
  std::uint64_t ticks = 0;
  for (const auto pid : known_members()) {
    if (const auto stat = read_stat(pid); stat && stat->group == leader_.id())
      ticks += stat->cpu_ticks;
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
