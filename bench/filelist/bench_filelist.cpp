// Listing a large folder: what expanding it in the file table, or a conversion walking into it,
// costs. Goal: a folder of 10,000 entries lists in under 0.5 s.

#include <benchmark/benchmark.h>

#include <string>

#include "app/views/file_table_view/qv_file_data_object.h"
#include "app/views/file_table_view/qv_file_table_data_source.h"
#include "support/temp_dir.h"

namespace {

const brivane::testing::TempDir& large_folder(int entries) {
  static brivane::testing::TempDir dir;
  static int made = 0;
  for (; made < entries; ++made) {
    dir.write("folder/document " + std::to_string(made) + (made % 10 == 0 ? ".pages" : ".docx"));
  }
  return dir;
}

// A new node per round, so every round reads the folder from disk.
void list_folder(benchmark::State& state) {
  const int entries = static_cast<int>(state.range(0));
  const std::string path = large_folder(entries) / "folder";
  for (auto _ : state) {
    auto folder = brivane::QVFileDataObject::create(path);
    benchmark::DoNotOptimize(folder->length());
  }
  state.SetItemsProcessed(state.iterations() * entries);
}
BENCHMARK(list_folder)->Arg(10000)->Unit(benchmark::kMillisecond);

// Adding the folder, listing it and answering the table's name, type and size of every row.
void list_and_show_folder(benchmark::State& state) {
  const int entries = static_cast<int>(state.range(0));
  const std::string path = large_folder(entries) / "folder";
  for (auto _ : state) {
    brivane::QVFileTableDataSource source;
    source.add_root_files(brivane::make_list({path}));
    const brivane::Value root = source.child_of_item(0, brivane::Value());
    const auto rows = source.number_of_children_of_item(root);
    for (std::int64_t i = 0; i < rows; ++i) {
      const brivane::Value row = source.child_of_item(i, root);
      for (const char* column : {"Filename", "Type", "Size"}) {
        benchmark::DoNotOptimize(source.object_value_for_table_column(column, row));
      }
    }
  }
  state.SetItemsProcessed(state.iterations() * entries);
}
BENCHMARK(list_and_show_folder)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
