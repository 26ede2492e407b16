// Large modern Numbers tables through the whole engine: a table of N filled cells made up here
// (10 columns; numbers, texts, dates, amounts, percentages and durations, the kind changing from
// each row to the next within every column, so that no two neighbours share a format), converted
// to Excel and PDF by brivane-run-script --offices 1, as the converter does it. For each N
// (BRIVANE_BENCH_CELLS, a comma-separated list; default 100000,500000,1000000) the medians of
// BRIVANE_BENCH_ROUNDS rounds (default 3) of the time and of the office's peak resident memory
// are printed, with the command that gives them. A round that fails (the runner ends with an
// error, its record printed) is not repeated: its failure is the figure.
// Goals: 500,000 cells in under 60 s; 1,000,000 within the office's memory cap
// (OfficeSettings::memory_limit).

#include <benchmark/benchmark.h>

#include <bit>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bench/support/script_run.h"
#include "iwa_writer.h"
#include "platform/iwork/numbers_reader.h"
#include "platform/office/office_environment.h"
#include "platform/office/office_profile.h"
#include "platform/office/office_settings.h"
#include "platform/office/script_text.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using namespace brivane::testing;

constexpr std::uint32_t columns = 10;
constexpr std::uint32_t distinct_texts = 500;
constexpr std::uint32_t amount_format = 1;
constexpr std::uint32_t percent_format = 2;

std::vector<std::size_t> cell_counts() {
  const char* text = std::getenv("BRIVANE_BENCH_CELLS");
  std::vector<std::size_t> counts;
  std::istringstream list(text ? text : "100000,500000,1000000");
  for (std::string item; std::getline(list, item, ',');) {
    if (const auto count = std::strtoull(item.c_str(), nullptr, 10); count > 0) {
      counts.push_back(count);
    }
  }
  return counts;
}

std::string double_bytes(double value) {
  return little_endian(std::bit_cast<std::uint64_t>(value), 8);
}

// The cell at row, column: one of six kinds, the next kind on the next row.
std::string cell(std::uint32_t row, std::uint32_t column) {
  const auto n = row * columns + column;
  switch ((row + column) % 6) {
    case 0:
      return cell_record(2, 0x1, decimal128(n * 7 + 13, -2));
    case 1:
      return cell_record(3, 0x8, little_endian(1 + n % distinct_texts, 4));
    case 2:  // from 2001-01-01 on, a day and some seconds apart
      return cell_record(5, 0x4, double_bytes(86400.0 * (n % 9000) + n % 86400));
    case 3:
      return cell_record(10, 0x4001, decimal128(n * 3 + 1, -2) + little_endian(amount_format, 4));
    case 4:
      return cell_record(2, 0x2001, decimal128(n % 1000, -3) + little_endian(percent_format, 4));
    default:
      return cell_record(7, 0x2, double_bytes(60.0 * (n % 5000)));
  }
}

// Writes the document as a package folder; answers the rows it has.
std::uint32_t write_document(const std::string& folder, std::size_t cells) {
  MadeNumbers::Table table;
  table.name = "Ledger";
  table.columns = columns;
  table.rows = static_cast<std::uint32_t>((cells + columns - 1) / columns);
  for (std::uint32_t key = 1; key <= distinct_texts; ++key) {
    table.strings.push_back("Entry " + std::to_string(key) + " of the list");
  }
  table.formats = {field(1, std::uint64_t{257}) + field(2, std::uint64_t{2}) + field(3, "GBP"),
                   field(1, std::uint64_t{258}) + field(2, std::uint64_t{1})};
  table.row_infos.reserve(table.rows);
  for (std::uint32_t row = 0; row < table.rows; ++row) {
    std::vector<std::string> row_cells;
    for (std::uint32_t column = 0; column < columns; ++column) {
      row_cells.push_back(std::size_t{row} * columns + column < cells ? cell(row, column) : "");
    }
    table.row_infos.push_back(row_info(row, row_cells));
  }
  MadeNumbers made;
  made.add_sheet("Sheet 1");
  made.add_table(table);
  write_package(folder, made.stream());
  return table.rows;
}

// The first record the runner printed, or its last line.
std::string first_record(const std::string& log) {
  std::istringstream lines(read_file(log));
  std::string line, last;
  while (std::getline(lines, line)) {
    if (line.find("error:") != std::string::npos) return line;
    if (!line.empty()) last = line;
  }
  return last;
}

void large_numbers_tables(benchmark::State& state) {
  const char* rounds_text = std::getenv("BRIVANE_BENCH_ROUNDS");
  const int rounds = std::max(1, rounds_text ? std::atoi(rounds_text) : 3);
  const std::string runner =
      std::string(BRIVANE_BINARY_DIR) + "/platform/office/cli/brivane-run-script";
  for (auto _ : state) {
    TempDir dir;
    brivane::OfficeSettings settings;
    settings.cache_folder = dir / "cache/brivane";
    settings.temp_folder = dir.mkdir("tmp");
    // The profile template is made once per machine; not part of a conversion.
    brivane::OfficeProfile::template_for(brivane::OfficeEnvironment(settings), settings.executable);
    std::printf("office memory cap: %llu MB\n",
                static_cast<unsigned long long>(settings.memory_limit >> 20));
    std::printf("%10s %6s %10s %10s  %s\n", "cells", "round", "seconds", "peak MB", "outcome");
    for (const auto cells : cell_counts()) {
      const auto document = dir / ("Ledger " + std::to_string(cells) + ".numbers");
      write_document(document, cells);
      if (const auto read = brivane::NumbersReader::read_file(document).filled_cells();
          read != cells) {
        std::printf("(the reader finds %zu cells of %zu)\n", read, cells);
      }
      std::vector<double> seconds, peaks;
      for (int round = 1; round <= rounds; ++round) {
        const auto out = dir / "out";
        fs::remove_all(out);
        fs::create_directories(out);
        const auto script = dir.write(
            "script.txt",
            tell_block("Numbers.app",
                       document_lines(document, {{out + "/ledger.xlsx", "Microsoft Excel"},
                                                 {out + "/ledger.pdf", "PDF"}})));
        const auto log = dir / "runner.log";
        fs::remove(log);  // the runner's output is added to what the file holds
        const auto run = brivane::bench::measured_run(
            {"/usr/bin/env", "XDG_CACHE_HOME=" + (dir / "cache"), runner, "--offices", "1", script},
            settings.temp_folder, log, std::chrono::minutes(20));
        const bool written = fs::exists(out + "/ledger.xlsx") && fs::exists(out + "/ledger.pdf");
        const auto peak = static_cast<double>(run.peak_bytes) / (1 << 20);
        const bool converted = run.status == 0 && written;
        std::printf("%10zu %6d %10.1f %10.0f  %s\n", cells, round, run.seconds, peak,
                    converted ? "converted" : ("failed: " + first_record(log)).c_str());
        std::fflush(stdout);
        if (!converted) break;
        seconds.push_back(run.seconds);
        peaks.push_back(peak);
      }
      if (!seconds.empty()) {
        std::printf("%10zu %6s %10.1f %10.0f\n", cells, "median", brivane::bench::median(seconds),
                    brivane::bench::median(peaks));
      }
      fs::remove_all(document);
    }
    std::printf("goals: 500000 cells under 60 s; 1000000 under the memory cap\n");
    std::printf(
        "command: BRIVANE_BENCH_CELLS=%s BRIVANE_BENCH_ROUNDS=%d %s/bench/office/"
        "bench_numbers_large\n",
        std::getenv("BRIVANE_BENCH_CELLS") ? std::getenv("BRIVANE_BENCH_CELLS")
                                           : "100000,500000,1000000",
        rounds, BRIVANE_BINARY_DIR);
  }
}

}  // namespace

BENCHMARK(large_numbers_tables)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

BENCHMARK_MAIN();
