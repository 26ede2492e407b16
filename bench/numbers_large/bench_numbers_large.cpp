// Large Numbers tables of mixed kinds (numbers, amounts, percentages, dates, durations, texts,
// booleans and blanks in every column, so that no two neighbours share a number format), as our
// reading hands them over, made into a spreadsheet in a running office and stored as Excel and
// PDF. Goals: 500,000 cells in under 60 s; 1,000,000 within the office's memory limit (the
// office is stopped, and the round fails, past it). Medians of 3 rounds (BRIVANE_BENCH_ROUNDS),
// printed with the command.
//
//   bench_numbers_large [cells ...]     (default: 100000 500000 1000000)

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/support/round_times.h"
#include "platform/iwork/numbers_document.h"
#include "platform/office/document_kind.h"
#include "platform/office/export_format.h"
#include "platform/office/files/file_url.h"
#include "platform/office/office_environment.h"
#include "platform/office/office_failure.h"
#include "platform/office/office_profile.h"
#include "platform/office/office_session.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using Kind = brivane::NumbersCell::Kind;

constexpr std::uint32_t columns = 10;

using brivane::bench::median;
using brivane::bench::seconds_since;

// One table of about `cells` filled cells; every eighth place is blank.
brivane::NumbersDocument mixed_table(std::size_t cells) {
  brivane::NumbersTable table;
  table.name = "Mixed";
  table.columns = columns;
  const auto places = cells + cells / 7;
  table.rows = static_cast<std::uint32_t>((places + columns - 1) / columns);
  table.cells.reserve(cells);
  for (std::uint32_t row = 0; row < table.rows && table.cells.size() < cells; ++row) {
    for (std::uint32_t column = 0; column < columns && table.cells.size() < cells; ++column) {
      const auto pattern = (row * 3 + column) % 8;
      if (pattern == 7) continue;
      brivane::NumbersCell cell;
      cell.row = row;
      cell.column = column;
      cell.number = row * 1.25 + column;
      switch (pattern) {
        case 0:
          cell.kind = Kind::number;
          break;
        case 1:
          cell.kind = Kind::currency;
          cell.format_code = "[$£-809]#,##0.00";
          break;
        case 2:
          cell.kind = Kind::percent;
          cell.number = (row % 100) / 100.0;
          cell.format_code = "0.0%";
          break;
        case 3:
          cell.kind = Kind::date;
          cell.number = 86400.0 * (row % 9000);
          cell.format_code = "D MMM YYYY";
          break;
        case 4:
          cell.kind = Kind::duration;
          cell.number = 60.0 * (row % 600);
          break;
        case 5:
          cell.kind = Kind::text;
          cell.text = "Entry " + std::to_string(row % 500);
          break;
        default:
          cell.kind = Kind::boolean;
          cell.number = row % 2;
          break;
      }
      table.cells.push_back(std::move(cell));
    }
  }
  brivane::NumbersDocument document;
  document.sheets.push_back({"Sheet 1", {std::move(table)}});
  document.needs_own_reading = true;
  return document;
}

struct Round {
  double fill = 0, xlsx = 0, pdf = 0;
  std::string failure;
};

Round run_round(brivane::OfficeSession& office, const brivane::NumbersDocument& model,
                const std::string& out) {
  const auto limit = std::chrono::minutes(10);
  const auto spreadsheet = brivane::ApplicationFamily::spreadsheet;
  fs::remove_all(out);
  fs::create_directories(out);
  Round round;
  try {
    auto start = Clock::now();
    auto built = office.build_spreadsheet(model, limit);
    round.fill = seconds_since(start);
    start = Clock::now();
    office.store(*built, brivane::file_url(out + "/table.xlsx"),
                 *brivane::ExportFormat::filter_for(spreadsheet, "Microsoft Excel"), limit);
    round.xlsx = seconds_since(start);
    start = Clock::now();
    office.store(*built, brivane::file_url(out + "/table.pdf"),
                 *brivane::ExportFormat::filter_for(spreadsheet, "PDF"), limit);
    round.pdf = seconds_since(start);
    office.close(std::move(built));
  } catch (const brivane::OfficeFailure& failure) {
    round.failure = failure.what();
  }
  return round;
}

std::vector<std::size_t> sizes_asked(int argc, char** argv) {
  std::vector<std::size_t> sizes;
  for (int i = 1; i < argc; ++i) {
    if (argv[i][0] != '-') sizes.push_back(std::strtoull(argv[i], nullptr, 10));
  }
  if (sizes.empty()) sizes = {100'000, 500'000, 1'000'000};
  return sizes;
}

std::vector<std::size_t> sizes;

void large_mixed_tables(benchmark::State& state) {
  brivane::testing::TempDir dir;
  brivane::OfficeSettings settings;
  settings.cache_folder = dir / "cache/brivane";
  settings.temp_folder = dir.mkdir("tmp");
  const char* rounds_text = std::getenv("BRIVANE_BENCH_ROUNDS");
  const int count = std::max(1, rounds_text ? std::atoi(rounds_text) : 3);
  brivane::OfficeEnvironment environment(settings);
  brivane::OfficeProfile::template_for(environment, settings.executable);
  std::string command = "bench_numbers_large";
  for (const auto size : sizes) command += " " + std::to_string(size);
  for (auto _ : state) {
    std::printf("%10s %6s %8s %8s %8s %8s   (memory limit %zu MB)\n", "cells", "round", "fill",
                "xlsx", "pdf", "total", static_cast<std::size_t>(settings.memory_limit >> 20));
    for (const auto size : sizes) {
      const auto model = mixed_table(size);
      std::vector<double> totals;
      for (int i = 0; i < count; ++i) {
        // A fresh office each round: one that was stopped for its memory cannot go on.
        brivane::OfficeSession office(environment, settings.executable);
        const auto r = run_round(office, model, dir / "out");
        if (!r.failure.empty()) {
          std::printf("%10zu %6d   failed: %s\n", model.filled_cells(), i + 1, r.failure.c_str());
          continue;
        }
        totals.push_back(r.fill + r.xlsx + r.pdf);
        std::printf("%10zu %6d %8.2f %8.2f %8.2f %8.2f\n", model.filled_cells(), i + 1, r.fill,
                    r.xlsx, r.pdf, totals.back());
        std::fflush(stdout);
      }
      if (!totals.empty()) {
        std::printf("%10zu %6s %35.2f   (goal for 500000: < 60 s)\n", model.filled_cells(),
                    "median", median(totals));
      }
    }
    std::printf("command: %s (BRIVANE_BENCH_ROUNDS=%d)\n", command.c_str(), count);
  }
}

}  // namespace

BENCHMARK(large_mixed_tables)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

int main(int argc, char** argv) {
  sizes = sizes_asked(argc, argv);
  int benchmark_argc = 1;
  benchmark::Initialize(&benchmark_argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
