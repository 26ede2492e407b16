#include "app/converter/file_copier.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>

#include "app/converter/job_records.h"
#include "platform/foundation/file_system.h"
#include "platform/runtime/error.h"
#include "platform/runtime/text_forms.h"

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

std::optional<std::string> copy_content(int from, int to) {
  char buffer[1 << 16];
  while (true) {
    const ssize_t n = ::read(from, buffer, sizeof buffer);
    if (n == 0) return std::nullopt;
    if (n < 0) {
      if (errno == EINTR) continue;
      return system_reason(errno);
    }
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

void keep_attributes(int fd, const struct stat& source) {
  ::fchmod(fd, source.st_mode & 07777);
  const struct timespec times[2] = {source.st_atim, source.st_mtim};
  ::futimens(fd, times);
}

// A new, hidden, uniquely named file beside target; its path goes into staging.
int make_staging_file(const std::string& target, std::string& staging) {
  staging = fs::join(fs::dirname(target), "." + fs::basename(target) + ".brivane-partial-XXXXXX");
  return ::mkstemp(staging.data());
}

std::optional<std::string> copy_file(const std::string& src_path, const std::string& trg_path,
                                     const struct stat& source) {
  Descriptor in{::open(src_path.c_str(), O_RDONLY | O_CLOEXEC)};
  if (in.fd < 0) return system_reason(errno);
  std::string staging;
  Descriptor out{make_staging_file(trg_path, staging)};
  if (out.fd < 0) return system_reason(errno);
  auto failure = copy_content(in.fd, out.fd);
  if (!failure) {
    keep_attributes(out.fd, source);
    if (::close(out.fd) != 0) failure = system_reason(errno);
    out.fd = -1;
  }
  if (!failure && ::rename(staging.c_str(), trg_path.c_str()) != 0) failure = system_reason(errno);
  if (failure) ::unlink(staging.c_str());
  return failure;
}

std::optional<std::string> copy_package(const std::string& src_path, const std::string& trg_path) {
  std::string staging =
      fs::join(fs::dirname(trg_path), "." + fs::basename(trg_path) + ".brivane-partial-XXXXXX");
  if (!::mkdtemp(staging.data())) return system_reason(errno);
  std::error_code ec;
  stdfs::copy(src_path, staging,
              stdfs::copy_options::recursive | stdfs::copy_options::copy_symlinks |
                  stdfs::copy_options::overwrite_existing,
              ec);
  std::optional<std::string> failure;
  if (ec) failure = ec.message();
  if (!failure) {
    struct stat source;
    if (::stat(src_path.c_str(), &source) == 0) ::chmod(staging.c_str(), source.st_mode & 07777);
    if (::rename(staging.c_str(), trg_path.c_str()) != 0) failure = system_reason(errno);
  }
  if (failure) stdfs::remove_all(staging, ec);
  return failure;
}

}  // namespace

void FileCopier::add_file(RecordRef job) {
  if (job->get(Symbol("trg_path")).is_nil())
    throw Error("FileCopier received nil value for :trg_path in " + jobs::literal_text(*job),
                Error::Kind::argument);
  config_.push_back(std::move(job));
}

std::optional<std::string> FileCopier::copy_item(const std::string& src_path,
                                                 const std::string& trg_path) {
  struct stat source;
  if (::stat(src_path.c_str(), &source) != 0) return system_reason(errno);
  struct stat target;
  if (::stat(trg_path.c_str(), &target) == 0 && target.st_dev == source.st_dev &&
      target.st_ino == source.st_ino)
    return std::nullopt;  // the target is the source itself: nothing to do
  if (S_ISDIR(source.st_mode)) return copy_package(src_path, trg_path);
  if (!S_ISREG(source.st_mode)) return std::string("not a regular file");
  return copy_file(src_path, trg_path, source);
}

void FileCopier::run() {
  failures_.clear();
  for (const auto& job : config_) {
    const std::string src_path = jobs::text_field(*job, "src_path");
    const std::string trg_path = jobs::text_field(*job, "trg_path");
    if (auto reason = copy_item(src_path, trg_path)) {
      std::cerr << "FileCopier: could not copy " << quoted_literal(src_path) << " to "
                << quoted_literal(trg_path) << ": " << *reason << std::endl;
      failures_.push_back(make_record({{Symbol("src_path"), src_path},
                                       {Symbol("trg_path"), trg_path},
                                       {Symbol("reason"), *reason}}));
    }
    if (step_complete_block_) step_complete_block_(src_path);
  }
  if (process_complete_block_) process_complete_block_();
}

}  // namespace brivane
