#include "app/views/file_table_view/file_command.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <optional>

#include "platform/foundation/child_process.h"
#include "platform/runtime/error.h"

namespace brivane {

std::string describe_file(const std::string& path) {
  int pipe_fds[2];
  if (::pipe2(pipe_fds, O_CLOEXEC) != 0) return "";
  std::optional<ChildProcess> file;
  try {
    file.emplace(std::vector<std::string>{"file", "-b", "--", path},
                 ChildProcess::Options{.working_folder = {},
                                       .output_path = {},
                                       .output_descriptor = pipe_fds[1],
                                       .search_path = true,
                                       .own_process_group = false,
                                       .default_signals = false,
                                       .variables = {}});
  } catch (const Error&) {
  }
  ::close(pipe_fds[1]);
  if (!file) {
    ::close(pipe_fds[0]);
    return "";
  }

  std::string output;
  char buffer[4096];
  while (true) {
    const ssize_t n = ::read(pipe_fds[0], buffer, sizeof buffer);
    if (n > 0) {
      output.append(buffer, static_cast<std::size_t>(n));
    } else if (n == 0 || errno != EINTR) {
      break;
    }
  }
  ::close(pipe_fds[0]);
  file->wait_for_end();
  return output;
}

}  // namespace brivane
