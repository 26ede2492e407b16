/*
 * Carries out queued copy jobs in the order they were added. run() passes each job to copy_item,
 * which checks source and target, fills a staged path through copy_file or copy_package and
 * commits it only when no failure came back. The helpers return a reason text on failure and
 * nullopt on success, so a bad file is recorded and the next job goes on. Both the job loop and
 * the read loop call the wait hook before asking RunStop, so a stop requested inside the hook is
 * seen at once.
 */
#include "app/converter/file_copier.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>

#include "app/converter/job_records.h"
#include "platform/foundation/staged_file.h"
#include "platform/runtime/error.h"
#include "platform/runtime/text_forms.h"
#include "platform/script/run_stop.h"

namespace brivane {
namespace {

namespace stdfs = std::filesystem;

std::string system_reason(int error) {
  return std::strerror(error);
}

// Closes a descriptor when it goes out of scope.
struct Descriptor {
  int fd = -1;
  ~Descriptor() {
    if (fd >= 0) ::close(fd);
  }
};

// Copies until read reports the end of the file. At most 65536 bytes move per round, so a
// 150000-byte file can take reads of 65536, 65536 and 18928 bytes, then one of 0.
std::optional<std::string> copy_content(int from, int to, const FileCopier::WaitHook& wait_hook) {
  char buffer[1 << 16];
  while (true) {
    if (wait_hook) wait_hook();
    if (RunStop::is_requested()) return std::string("the run was stopped");
    const ssize_t n = ::read(from, buffer, sizeof buffer);
    if (n == 0) return std::nullopt;
    if (n < 0) {
      if (errno == EINTR) continue;
      return system_reason(errno);
    }
    // write may take fewer bytes than asked, so done counts what has gone out; an interrupted
    // write repeats from the same offset.
    for (ssize_t done = 0; done < n;) {
      const ssize_t w = ::write(to, buffer + done, static_cast<std::size_t>(n - done));
      if (w < 0) {
        if (errno == EINTR) continue;
        return system_reason(errno);
      }
      done += w;
    }
  }
}

// Must run after the content is written, since a later write would move the modification time
// again. The mask drops the file type bits: 0100644 becomes 0644.
void keep_attributes(int fd, const struct stat& source) {
  ::fchmod(fd, source.st_mode & 07777);
  const struct timespec times[2] = {source.st_atim, source.st_mtim};
  ::futimens(fd, times);
}

std::optional<std::string> copy_file(const std::string& src_path, const StagedFile& staged,
                                     const struct stat& source,
                                     const FileCopier::WaitHook& wait_hook) {
  Descriptor in{::open(src_path.c_str(), O_RDONLY | O_CLOEXEC)};
  if (in.fd < 0) return system_reason(errno);
  // O_EXCL makes an existing staged path an error instead of overwriting it, and 0600 keeps the
  // content private until keep_attributes sets the source's mode.
  Descriptor out{::open(staged.path().c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0600)};
  if (out.fd < 0) return system_reason(errno);
  if (auto failure = copy_content(in.fd, out.fd, wait_hook)) return failure;
  keep_attributes(out.fd, source);
  // Closed by hand because a delayed write error can surface here; the -1 then keeps the
  // destructor from closing the same number twice.
  const int closed = ::close(out.fd);
  out.fd = -1;
  if (closed != 0) return system_reason(errno);
  return std::nullopt;
}

std::optional<std::string> copy_package(const std::string& src_path, const StagedFile& staged,
                                        const struct stat& source) {
  std::error_code ec;
  stdfs::copy(src_path, staged.path(),
              stdfs::copy_options::recursive | stdfs::copy_options::copy_symlinks, ec);
  if (ec) return ec.message();
  ::chmod(staged.path().c_str(), source.st_mode & 07777);
  return std::nullopt;
}

}  // namespace

void FileCopier::add_file(RecordRef job) {
  if (job->get(Symbol("trg_path")).is_nil())
    throw Error("FileCopier received nil value for :trg_path in " + jobs::literal_text(*job),
                Error::Kind::argument);
  config_.push_back(std::move(job));
}

std::optional<std::string> FileCopier::copy_item(const std::string& src_path,
                                                 const std::string& trg_path,
                                                 const WaitHook& wait_hook) {
  struct stat source;
  if (::stat(src_path.c_str(), &source) != 0) return system_reason(errno);
  struct stat target;
  // Device and inode together identify a file, so a link to the source or another spelling of its
  // path is caught too.
  if (::stat(trg_path.c_str(), &target) == 0 && target.st_dev == source.st_dev &&
      target.st_ino == source.st_ino)
    return std::nullopt;  // the target is the source itself: nothing to do
  const bool is_package = S_ISDIR(source.st_mode);
  if (!is_package && !S_ISREG(source.st_mode)) return std::string("not a regular file");
  try {
    StagedFile staged(trg_path);
    auto failure = is_package ? copy_package(src_path, staged, source)
                              : copy_file(src_path, staged, source, wait_hook);
    if (!failure) staged.commit();
    return failure;
  } catch (const StagedFileError& e) {
    return std::string(e.what());
  }
}

void FileCopier::run() {
  failures_.clear();
  for (const auto& job : config_) {
    if (wait_hook_) wait_hook_();
    if (RunStop::is_requested()) break;
    const std::string src_path = jobs::text_field(*job, "src_path");
    const std::string trg_path = jobs::text_field(*job, "trg_path");
    if (auto reason = copy_item(src_path, trg_path, wait_hook_)) {
      std::cerr << "FileCopier: could not copy " << quoted_literal(src_path) << " to "
                << quoted_literal(trg_path) << ": " << *reason << std::endl;
      // A copy given up because of a stop is recorded here as well, and the step block still hears
      // of it before the loop ends.
      failures_.push_back(make_record({{Symbol("src_path"), src_path},
                                       {Symbol("trg_path"), trg_path},
                                       {Symbol("reason"), *reason}}));
    }
    if (step_complete_block_) step_complete_block_(src_path);
  }
  if (process_complete_block_) process_complete_block_();
}

}  // namespace brivane
