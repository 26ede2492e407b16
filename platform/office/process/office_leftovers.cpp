#include "platform/office/process/office_leftovers.h"

#include <dirent.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace brivane {

namespace fs = std::filesystem;

namespace {

const std::string folder_name_start = "brivane-office-";
const std::string pipe_list_name = "pipes";
// Where the office makes its named pipes.
const std::string pipe_folder = "/tmp";

bool is_gone(pid_t pid) {
  return pid > 0 && kill(pid, 0) != 0 && errno == ESRCH;
}

// The process id in "<start><pid>-...", 0 when the name is not of that form.
pid_t owner_of(const std::string& name, const std::string& start) {
  if (name.rfind(start, 0) != 0) return 0;
  char* end = nullptr;
  const long pid = std::strtol(name.c_str() + start.size(), &end, 10);
  return end && *end == '-' && pid > 0 ? static_cast<pid_t>(pid) : 0;
}

bool is_socket(const std::string& path) {
  struct stat info {};
  return lstat(path.c_str(), &info) == 0 && S_ISSOCK(info.st_mode);
}

// Offices still running from folders of runs that are gone (their watchdog was killed too):
// their command line names their folder.
void kill_offices_using(const std::vector<std::string>& folders) {
  DIR* proc = opendir("/proc");
  if (!proc) return;
  while (const dirent* entry = readdir(proc)) {
    char* end = nullptr;
    const long pid = std::strtol(entry->d_name, &end, 10);
    if (pid <= 0 || *end != '\0') continue;
    // Read through the stream, which turns a read error into a failed state: a process that
    // ends between opening and reading its file fails the read (ESRCH), and an iterator over
    // the buffer would throw.
    std::ifstream in("/proc/" + std::string(entry->d_name) + "/cmdline", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    const auto command = text.str();
    for (const auto& folder : folders) {
      if (command.find(folder + "/") != std::string::npos) {
        kill(static_cast<pid_t>(pid), SIGKILL);
        break;
      }
    }
  }
  closedir(proc);
}

void remove_listed_pipes(const std::string& folder) {
  std::ifstream list(folder + "/" + pipe_list_name);
  std::string path;
  while (std::getline(list, path)) {
    const auto name = fs::path(path).filename().string();
    if (fs::path(path).parent_path() == pipe_folder &&
        name.rfind(OfficeLeftovers::pipe_name_start(), 0) == 0 && is_socket(path)) {
      unlink(path.c_str());
    }
  }
}

}  // namespace

std::string OfficeLeftovers::folder_prefix() {
  return folder_name_start + std::to_string(getpid()) + "-";
}

std::string OfficeLeftovers::pipe_name_start() {
  return "OSL_PIPE_" + std::to_string(getuid()) + "_";
}

std::string OfficeLeftovers::connection_pipe(const std::string& name) {
  return pipe_folder + "/" + pipe_name_start() + name;
}

void OfficeLeftovers::note_pipes(const std::string& folder, const std::vector<std::string>& pipes) {
  std::ofstream list(folder + "/" + pipe_list_name, std::ios::trunc);
  for (const auto& pipe : pipes) list << pipe << "\n";
}

void OfficeLeftovers::remove(const std::string& temp_folder) {
  std::vector<std::string> dead_folders;
  std::error_code error;
  for (auto it = fs::directory_iterator(temp_folder, error);
       !error && it != fs::directory_iterator(); it.increment(error)) {
    const auto name = it->path().filename().string();
    struct stat info {};
    if (is_gone(owner_of(name, folder_name_start)) && lstat(it->path().c_str(), &info) == 0 &&
        S_ISDIR(info.st_mode) && info.st_uid == getuid()) {
      dead_folders.push_back(it->path().string());
    }
  }
  if (!dead_folders.empty()) kill_offices_using(dead_folders);
  for (const auto& folder : dead_folders) {
    remove_listed_pipes(folder);
    fs::remove_all(folder, error);
  }
  const auto connection_pipes = pipe_name_start() + "brivane-";
  for (auto it = fs::directory_iterator(pipe_folder, error);
       !error && it != fs::directory_iterator(); it.increment(error)) {
    const auto name = it->path().filename().string();
    if (is_gone(owner_of(name, connection_pipes)) && is_socket(it->path().string())) {
      unlink(it->path().c_str());
    }
  }
}

}  // namespace brivane
