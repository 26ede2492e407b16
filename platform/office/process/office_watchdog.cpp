#include "platform/office/process/office_watchdog.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/runtime/error.h"

namespace brivane {

namespace {

// What the watchdog is told: a kind byte, then a path ending in a zero byte. Its table keeps each
// path with the kind byte it was added with.
constexpr char add_path = '+';
constexpr char add_prefix = '*';
constexpr char forget_path = '-';
constexpr char forget_prefix = '_';
constexpr char leave = '!';

// The watchdog's memory: made before the fork, so the watchdog never allocates.
constexpr std::size_t table_size = 1 << 16;
constexpr std::size_t record_size = 1 << 14;
char path_table[table_size];
char record_buffer[record_size];

struct DirectoryEntry {  // the kernel's layout of getdents64 records
  unsigned long long inode;
  long long offset;
  unsigned short length;
  unsigned char type;
  char name[1];
};

void pause_briefly() {
  const timespec interval{0, 20 * 1000 * 1000};
  nanosleep(&interval, nullptr);
}

void remove_tree(int parent, const char* name, int depth);

// Removes the entries of an open folder (but "." and "..") whose names match, with everything in
// them. Removing entries while reading the folder may skip some; it is read again until a pass
// finds none.
template <class Matches>
void remove_entries(int folder, Matches matches, int depth) {
  alignas(8) char entries[2048];
  for (int pass = 0; pass < 4; ++pass) {
    lseek(folder, 0, SEEK_SET);
    bool removed_any = false;
    long count = 0;
    while ((count = syscall(SYS_getdents64, folder, entries, sizeof entries)) > 0) {
      for (long at = 0; at < count;) {
        const auto* entry = reinterpret_cast<const DirectoryEntry*>(entries + at);
        at += entry->length;
        const char* child = entry->name;
        if ((child[0] == '.' && (child[1] == '\0' || (child[1] == '.' && child[2] == '\0'))) ||
            !matches(child)) {
          continue;
        }
        removed_any = true;
        remove_tree(folder, child, depth);
      }
    }
    if (!removed_any) break;
  }
}

// Removes a file, or a folder with everything in it, by system calls alone.
void remove_tree(int parent, const char* name, int depth) {
  if (unlinkat(parent, name, 0) == 0 || errno == ENOENT) return;
  if (depth > 40) return;
  const int folder = openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (folder < 0) return;
  remove_entries(
      folder, [](const char*) { return true; }, depth + 1);
  close(folder);
  unlinkat(parent, name, AT_REMOVEDIR);
}

// Removes every entry of a folder whose name begins as the last part of path_prefix does.
void remove_starting_with(char* path_prefix) {
  char* slash = std::strrchr(path_prefix, '/');
  if (!slash || slash[1] == '\0') return;
  const char* name_start = slash + 1;
  const std::size_t start_length = std::strlen(name_start);
  *slash = '\0';
  const int folder = openat(AT_FDCWD, slash == path_prefix ? "/" : path_prefix,
                            O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  *slash = '/';
  if (folder < 0) return;
  remove_entries(
      folder, [&](const char* name) { return std::strncmp(name, name_start, start_length) == 0; },
      1);
  close(folder);
}

// Entries are the kind byte they were added with, then the path.
void remember(char kind, const char* path, std::size_t& used) {
  const std::size_t length = std::strlen(path) + 1;
  if (used + 1 + length > table_size) return;
  path_table[used] = kind;
  std::memcpy(path_table + used + 1, path, length);
  used += 1 + length;
}

void forget_in_table(char kind, const char* path, std::size_t& used) {
  for (std::size_t at = 0; at < used;) {
    const std::size_t length = 1 + std::strlen(path_table + at + 1) + 1;
    if (path_table[at] == kind && std::strcmp(path_table + at + 1, path) == 0) {
      std::memmove(path_table + at, path_table + at + length, used - at - length);
      used -= length;
      return;
    }
    at += length;
  }
}

[[noreturn]] void act(pid_t office_group, std::size_t used) {
  kill(-office_group, SIGKILL);
  // Give the members a moment to go before their files are removed; members nobody reaps stay
  // as zombies, which keep the group alive but write nothing.
  for (int i = 0; i < 50 && kill(-office_group, 0) == 0; ++i) pause_briefly();
  for (std::size_t at = 0; at < used;) {
    const char kind = path_table[at];
    char* path = path_table + at + 1;
    at += 1 + std::strlen(path) + 1;
    if (kind == add_prefix) {
      remove_starting_with(path);
    } else {
      remove_tree(AT_FDCWD, path, 0);
    }
  }
  _exit(0);
}

[[noreturn]] void watch(int socket, pid_t office_group) {
  setpgid(0, 0);
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  for (const int number : {SIGINT, SIGHUP, SIGQUIT, SIGPIPE, SIGTSTP, SIGTTIN, SIGTTOU}) {
    sigaction(number, &ignore, nullptr);
  }
  struct sigaction standard {};
  standard.sa_handler = SIG_DFL;
  for (const int number : {SIGTERM, SIGCHLD, SIGUSR1, SIGUSR2, SIGALRM}) {
    sigaction(number, &standard, nullptr);
  }
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  // Only the socket stays open: holding any other descriptor of this process (a pipe a caller
  // reads to its end, the office's own socket) would keep it open after this process ends.
  dup2(socket, 0);
  if (syscall(SYS_close_range, 1u, ~0u, 0u) != 0) {
    for (int fd = 1; fd < 65536; ++fd) close(fd);
  }
  std::size_t used = 0;
  std::size_t buffered = 0;
  while (true) {
    const auto count = read(0, record_buffer + buffered, record_size - buffered);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) act(office_group, used);
    buffered += static_cast<std::size_t>(count);
    std::size_t start = 0;
    while (const void* end = std::memchr(record_buffer + start, '\0', buffered - start)) {
      const char kind = record_buffer[start];
      const char* path = record_buffer + start + 1;
      if (kind == leave) _exit(0);
      if (kind == add_path || kind == add_prefix) remember(kind, path, used);
      if (kind == forget_path) forget_in_table(add_path, path, used);
      if (kind == forget_prefix) forget_in_table(add_prefix, path, used);
      start = static_cast<std::size_t>(static_cast<const char*>(end) - record_buffer) + 1;
    }
    std::memmove(record_buffer, record_buffer + start, buffered - start);
    buffered -= start;
    if (buffered == record_size) buffered = 0;  // a record too long to be a path
  }
}

}  // namespace

OfficeWatchdog::OfficeWatchdog(pid_t office_group) {
  int ends[2];
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) {
    throw Error(std::string("cannot start the office's watchdog: ") + std::strerror(errno));
  }
  const pid_t pid = fork();
  if (pid == 0) watch(ends[1], office_group);
  const int error = errno;
  close(ends[1]);
  if (pid < 0) {
    close(ends[0]);
    throw Error(std::string("cannot start the office's watchdog: ") + std::strerror(error));
  }
  pid_ = pid;
  socket_ = ends[0];
}

OfficeWatchdog::~OfficeWatchdog() {
  send(leave, "");
  close(socket_);
  while (waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
  }
}

void OfficeWatchdog::remove_at_death(const std::string& path) {
  send(add_path, path);
}

void OfficeWatchdog::forget(const std::string& path) {
  send(forget_path, path);
}

void OfficeWatchdog::remove_at_death_all_starting_with(const std::string& path_prefix) {
  send(add_prefix, path_prefix);
}

void OfficeWatchdog::forget_all_starting_with(const std::string& path_prefix) {
  send(forget_prefix, path_prefix);
}

void OfficeWatchdog::send(char kind, const std::string& path) {
  std::string record(1, kind);
  record += path;
  record += '\0';
  for (std::size_t sent = 0; sent < record.size();) {
    const auto count = ::send(socket_, record.data() + sent, record.size() - sent, MSG_NOSIGNAL);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) return;  // the watchdog is gone; nothing more to tell it
    sent += static_cast<std::size_t>(count);
  }
}

}  // namespace brivane
