// Our reader alone on a large made-up Numbers table (mixed kinds in every column, tiles of 256
// rows as Numbers writes them): how long reading takes, and the longest time between two calls of
// the stop check, which bounds how late a stop request (Ctrl+Q) ends the reading. Goal: the
// longest gap under 1 s at 5,000,000 cells. Medians of 3 rounds (BRIVANE_BENCH_ROUNDS), cells
// from BRIVANE_BENCH_CELLS (default 1,000,000), printed with the command.
//
//   BRIVANE_BENCH_CELLS=5000000 bench_iwork_reader

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "iwa_writer.h"
#include "platform/iwork/numbers_reader.h"
#include "support/temp_dir.h"

namespace {

using namespace brivane::testing;
using Clock = std::chrono::steady_clock;

constexpr std::uint32_t columns = 10;

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const auto n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

std::size_t env_number(const char* name, std::size_t fallback) {
  const char* text = std::getenv(name);
  const auto value = text ? std::strtoull(text, nullptr, 10) : 0;
  return value > 0 ? static_cast<std::size_t>(value) : fallback;
}

// Each row holds a number, a text, a date, an amount and a boolean, twice, shifted by the row so
// no column is of one kind.
std::string row(std::uint32_t index, std::uint32_t table_row) {
  std::string buffer, offsets_table;
  for (std::uint32_t column = 0; column < columns; ++column) {
    std::string cell;
    switch ((column + table_row) % 5) {
      case 0:
        cell = cell_record(2, 0x1, decimal128(table_row * 7 + column, -2));
        break;
      case 1:
        cell = cell_record(3, 0x8, little_endian(table_row % 50, 4));
        break;
      case 2:
        cell = cell_record(5, 0x4, little_endian(0x41c0000000000000 + table_row * 0x1000, 8));
        break;
      case 3:
        cell = cell_record(10, 0x1, decimal128(table_row * 3 + 1, -1));
        break;
      default:
        cell = cell_record(6, 0x2, little_endian(0x3ff0000000000000, 8));
        break;
    }
    offsets_table += little_endian(buffer.size(), 2);
    buffer += cell;
  }
  return field(1, std::uint64_t{index}) + field(6, buffer) + field(7, offsets_table);
}

void write_document(const std::string& folder, std::uint32_t rows) {
  std::vector<std::string> strings;
  for (std::uint32_t key = 0; key < 50; ++key) strings.push_back("Entry " + std::to_string(key));
  write_tiled_table(folder, {"Sheet", "Data", rows, columns, strings, row});
}

void numbers_reading(benchmark::State& state) {
  const auto cells = env_number("BRIVANE_BENCH_CELLS", 1'000'000);
  const auto rounds = env_number("BRIVANE_BENCH_ROUNDS", 3);
  const auto rows = static_cast<std::uint32_t>((cells + columns - 1) / columns);
  TempDir dir;
  const auto document = dir / "Large.numbers";
  write_document(document, rows);
  for (auto _ : state) {
    std::vector<double> reads, gaps;
    std::printf("%u cells of mixed kinds; seconds per round:\n%6s %8s %12s\n", rows * columns,
                "round", "read", "longest gap");
    for (std::size_t i = 0; i < rounds; ++i) {
      const auto start = Clock::now();
      auto last = start;
      double gap = 0;
      const auto stop = [&] {
        const auto now = Clock::now();
        gap = std::max(gap, std::chrono::duration<double>(now - last).count());
        last = now;
      };
      const auto tables = brivane::NumbersReader::read_file(document, stop);
      const auto end = Clock::now();
      gap = std::max(gap, std::chrono::duration<double>(end - last).count());
      reads.push_back(std::chrono::duration<double>(end - start).count());
      gaps.push_back(gap);
      if (tables.filled_cells() != std::size_t{rows} * columns) {
        std::printf("(the reader found %zu cells of %u)\n", tables.filled_cells(), rows * columns);
      }
      std::printf("%6zu %8.3f %12.4f\n", i + 1, reads.back(), gaps.back());
    }
    std::printf("%6s %8.3f %12.4f   (goal: longest gap < 1 s at 5,000,000 cells)\n", "median",
                median(reads), median(gaps));
    std::printf("command: BRIVANE_BENCH_CELLS=%zu BRIVANE_BENCH_ROUNDS=%zu bench_iwork_reader\n",
                cells, rounds);
    state.counters["read_s"] = median(reads);
    state.counters["longest_stop_gap_s"] = median(gaps);
  }
}

}  // namespace

BENCHMARK(numbers_reading)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

BENCHMARK_MAIN();
