#pragma once
// A timed run of the command-line script runner, with the peak resident memory of the offices it
// starts (every process whose command line names the run's temporary folder, where each office
// keeps its private folder).

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "bench/support/round_times.h"
#include "platform/office/process/process_group.h"

namespace brivane::bench {

// The resident memory of every process whose command line names the folder.
inline std::uint64_t resident_bytes_of_processes_naming(const std::string& folder) {
  namespace fs = std::filesystem;
  std::uint64_t total = 0;
  const auto page = static_cast<std::uint64_t>(sysconf(_SC_PAGESIZE));
  for (const auto& entry : fs::directory_iterator("/proc")) {
    const auto name = entry.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    // A process that ends meanwhile fails the read; through the stream that is a failed state,
    // where an iterator over the buffer would throw.
    std::ifstream command(entry.path() / "cmdline", std::ios::binary);
    std::ostringstream text;
    text << command.rdbuf();
    if (text.str().find(folder) == std::string::npos) continue;
    std::ifstream statm(entry.path() / "statm");
    std::uint64_t size = 0, resident = 0;
    if (statm >> size >> resident) total += resident * page;
  }
  return total;
}

struct MeasuredRun {
  double seconds = 0;
  std::uint64_t peak_bytes = 0;
  int status = -1;
};

// Runs the command in a process group of its own with temp_folder as its TMPDIR, its output in
// log, and measures it; a run past limit is ended.
inline MeasuredRun measured_run(const std::vector<std::string>& command,
                                const std::string& temp_folder, const std::string& log,
                                std::chrono::minutes limit) {
  using Clock = std::chrono::steady_clock;
  MeasuredRun run;
  std::atomic<bool> done{false};
  std::thread sampler([&] {
    while (!done) {
      run.peak_bytes = std::max(run.peak_bytes, resident_bytes_of_processes_naming(temp_folder));
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
  });
  const auto start = Clock::now();
  ProcessGroup process(command, {.working_folder = {},
                                 .output_path = log,
                                 .search_path = false,
                                 .temp_folder = temp_folder,
                                 .variables = {}});
  process.wait(limit, {});
  run.seconds = std::chrono::duration<double>(Clock::now() - start).count();
  done = true;
  sampler.join();
  run.status = process.exit_status().value_or(-1);
  return run;
}

}  // namespace brivane::bench
