// The file area with large folders, on real widgets (offscreen): dropping a folder of 10,000
// files until the table is painted, and expanding a folder of 10,000 entries until its rows
// are painted. Goal: each under 0.5 s. Dropping the 10,000 files themselves is timed too.
//
//   QT_QPA_PLATFORM=offscreen build/bench/filetable/bench_filetable --benchmark_repetitions=5
//       --benchmark_report_aggregates_only=true   (one command line)

#include <QApplication>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "app/views/file_table_view/drag_target_view.h"
#include "app/views/file_table_view/file_table_view_controller.h"
#include "app/views/file_table_view/qv_file_table_view.h"
#include "lib/qv-managednsview/view/qv_layout_bridge.h"
#include "support/temp_dir.h"

namespace {

using namespace brivane;

const std::string& large_folder() {
  static brivane::testing::TempDir dir;
  static bool made = false;
  if (!made) {
    for (int i = 0; i < 10000; ++i)
      dir.write("Folder/Document " + std::to_string(i) + (i % 10 == 0 ? ".pages" : ".docx"));
    made = true;
  }
  static const std::string path = dir / "Folder";
  return path;
}

// A first page's file area in a shown window of its own.
struct Area {
  QWidget window;
  FileTableViewController controller;
  std::shared_ptr<View> view = controller.view();
  Area() {
    window.resize(640, 420);
    view->widget()->setParent(&window);
    view->set_frame(Rect(0, 0, 640, 420));
    window.show();
    paint();
  }
  void paint() {
    QVLayoutBridge::layout_now(view->widget());
    QApplication::processEvents();
    window.repaint();
  }
};

void drop_folder_until_painted(benchmark::State& state) {
  const std::string& folder = large_folder();
  for (auto _ : state) {
    state.PauseTiming();
    auto area = std::make_unique<Area>();
    state.ResumeTiming();
    area->controller.handle_files_drop(Value(make_list({folder})));
    area->paint();
    state.PauseTiming();
    area.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(drop_folder_until_painted)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same files selected one by one and dropped together: 10,000 root rows.
void drop_files_until_painted(benchmark::State& state) {
  const std::string& folder = large_folder();
  auto files = make_list();
  for (int i = 0; i < 10000; ++i)
    files->push_back(folder + "/Document " + std::to_string(i) +
                     (i % 10 == 0 ? ".pages" : ".docx"));
  for (auto _ : state) {
    state.PauseTiming();
    auto area = std::make_unique<Area>();
    state.ResumeTiming();
    area->controller.handle_files_drop(Value(files));
    area->paint();
    state.PauseTiming();
    area.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(drop_files_until_painted)->Unit(benchmark::kMillisecond)->UseRealTime();

void expand_folder_until_painted(benchmark::State& state) {
  const std::string& folder = large_folder();
  for (auto _ : state) {
    state.PauseTiming();
    auto area = std::make_unique<Area>();
    area->controller.handle_files_drop(Value(make_list({folder})));
    area->paint();
    QVFileTableView& table = *area->controller.file_table_view();
    state.ResumeTiming();
    table.expand_item(table.item_at_row(0));
    area->paint();
    state.PauseTiming();
    if (table.number_of_rows() != 10001) state.SkipWithError("the folder did not expand");
    area.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(expand_folder_until_painted)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
