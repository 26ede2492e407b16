// Planning large drops. The run goes end to end with an executor that runs nothing, so what is
// measured is the walk, the target paths with their clash tests, the folders, the jobs and the
// script texts.
//   BM_PlanLargeTree: 10,000 documents in 200 folders, two formats, the folder structure rebuilt.
//   BM_PlanFlatRepeatedNames/N: N documents that repeat 400 names (one folder per round of
//   names), two formats, the structure not rebuilt, so every target lands in one folder and a
//   name met k times is numbered k-1 times. Goal: 20,000 under 2 s, growing close to linearly
//   from 2,500.
//   BM_ForecastLargeTree: the forecast of the large tree's scripts, which the window makes on its
//   UI thread when documents arrive and when the user leaves the first page; it walks a bounded
//   part of the tree.

#include <benchmark/benchmark.h>

#include <filesystem>

#include "app/converter/conversion_controller.h"
#include "app/converter/converter_config.h"
#include "app/converter/engine/engine_support.h"
#include "app/converter/run_forecast.h"
#include "app/converter/target_formats.h"
#include "app/views/file_table_view/qv_file_data_object.h"

namespace brivane {
namespace {

constexpr int kFolders = 200;
constexpr int kFilesPerFolder = 50;

// The settings of a drop of the folder in/Drop of tmp into out, in two formats.
std::shared_ptr<ConverterConfig> drop_config(testing::TempDir& tmp, bool rebuild_struct) {
  tmp.mkdir("out");
  const std::string root = std::filesystem::canonical(tmp.path()).string();
  auto config = std::make_shared<ConverterConfig>();
  config->set("trg_dir", root + "/out");
  config->set("rebuild_struct", rebuild_struct ? 1 : 0);
  config->set(
      "export_formats",
      Value(make_list({TargetFormats::MSOFFICE_TARGET_FORMAT, TargetFormats::PDF_TARGET_FORMAT})));
  config->set("src_files", Value(make_list({Value(QVFileDataObject::create(root + "/in/Drop"))})));
  return config;
}

// Plans the drop once per iteration.
void plan_drop(benchmark::State& state, testing::TempDir& tmp, bool rebuild_struct) {
  testing::FakeServices services;
  std::size_t jobs = 0;
  for (auto _ : state) {
    const auto config = drop_config(tmp, rebuild_struct);
    ConversionController controller(services);
    controller.convert_fileobjects(config);
    jobs = controller.log_configs().size();
  }
  state.counters["jobs"] = static_cast<double>(jobs);
}

void write_large_tree(testing::TempDir& tmp) {
  for (int f = 0; f < kFolders; ++f) {
    const std::string folder = "in/Drop/Folder " + std::to_string(f) + "/";
    for (int i = 0; i < kFilesPerFolder; ++i) {
      static const char* kinds[] = {".docx", ".pages", ".xlsx", ".key", ".pptx"};
      tmp.write(folder + "Document " + std::to_string(i) + kinds[i % 5], "");
    }
  }
}

void BM_PlanLargeTree(benchmark::State& state) {
  testing::TempDir tmp;
  write_large_tree(tmp);
  plan_drop(state, tmp, true);
}
BENCHMARK(BM_PlanLargeTree)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ForecastLargeTree(benchmark::State& state) {
  testing::TempDir tmp;
  write_large_tree(tmp);
  testing::FakeServices services;
  ConversionController planner(services);
  const auto config = drop_config(tmp, true);
  for (auto _ : state)
    benchmark::DoNotOptimize(RunForecast(planner).documents_per_application(*config));
}
BENCHMARK(BM_ForecastLargeTree)->Unit(benchmark::kMillisecond)->Iterations(10);

constexpr int kDistinctNames = 400;

void BM_PlanFlatRepeatedNames(benchmark::State& state) {
  const int files = static_cast<int>(state.range(0));
  testing::TempDir tmp;
  for (int i = 0; i < files; ++i) {
    tmp.write("in/Drop/Round " + std::to_string(i / kDistinctNames) + "/Document " +
                  std::to_string(i % kDistinctNames) + ".pages",
              "");
  }
  plan_drop(state, tmp, false);
  state.counters["us_per_file"] =
      benchmark::Counter(static_cast<double>(files), benchmark::Counter::kIsIterationInvariantRate |
                                                         benchmark::Counter::kInvert);
}
BENCHMARK(BM_PlanFlatRepeatedNames)
    ->Arg(2500)
    ->Arg(5000)
    ->Arg(10000)
    ->Arg(20000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace
}  // namespace brivane

BENCHMARK_MAIN();
