// A run of 40 sample documents to two formats (Microsoft Office and PDF) through the assistant —
// a real window offscreen, Go on the conversion page, the engine planning and copying, the office
// turning the event loop while it works — against the very scripts of that run handed to the
// office engine alone. Goal: the assistant costs at most 10 % more. Runs alternate; the medians
// and their ratio are printed.
//
//   build/bench/assistant/bench_assistant [runs]

#include <QApplication>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/assistant/test_application.h"
#include "app/converter/conversion_log.h"
#include "app/converter/target_formats.h"
#include "app/views/file_table_view/qv_file_data_object.h"
#include "bench/support/sample_documents.h"
#include "platform/office/office_script_executor.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using namespace brivane;
using Clock = std::chrono::steady_clock;

constexpr int document_count = 40;

double seconds_since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

std::string replaced(std::string text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at)) {
    text.replace(at, from.size(), to);
    at += to.size();
  }
  return text;
}

struct Workload {
  testing::TempDir dir;
  std::vector<std::string> documents;
  OfficeSettings settings;

  Workload()
      : documents(brivane::bench::copy_sample_documents(BRIVANE_SAMPLES_DIR, dir / "in",
                                                        document_count)) {
    settings.cache_folder = dir / "cache";
    settings.temp_folder = dir.mkdir("tmp");
  }

  std::string fresh_folder(const std::string& name) {
    fs::remove_all(dir / name);
    return dir.mkdir(name);
  }
};

// One run through the assistant; answers its seconds and leaves the run's scripts in scripts.
double assistant_run(Workload& work, const std::string& out, RecordRef& scripts) {
  test::TestApplication app(std::make_shared<OfficeScriptExecutor>(work.settings));
  auto window_controller = app.test_window_controller();
  window_controller->window->make_key_and_order_front();
  QApplication::processEvents();
  auto config = app.converter_config();
  auto files = make_list();
  for (const auto& document : work.documents)
    files->push_back(Value(QVFileDataObject::create(document)));
  config->set("src_files", Value(files));
  config->set(
      "export_formats",
      Value(make_list({TargetFormats::MSOFFICE_TARGET_FORMAT, TargetFormats::PDF_TARGET_FORMAT})));
  config->set("trg_dir", out);
  auto assistant = window_controller->assistant;
  assistant->set_step(3);
  QApplication::processEvents();
  const auto start = Clock::now();
  assistant->next_step();  // Go
  const double seconds = seconds_since(start);
  if (assistant->step() != 4) std::fprintf(stderr, "the run did not reach the result page\n");
  scripts = app.converter()->logger()->script_source();
  return seconds;
}

// The same scripts, writing into out instead, run by the office engine alone.
double engine_run(Workload& work, const RecordRef& scripts, const std::string& from,
                  const std::string& out) {
  OfficeScriptExecutor executor(work.settings);
  const auto start = Clock::now();
  for (const auto& [application, script] : *scripts)
    executor.run(replaced(script.as_text(), from, out));
  return seconds_since(start);
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
  Workload work;
  {
    // The office's profile template is made once per machine; not part of a run.
    OfficeScriptExecutor warm_up(work.settings);
    warm_up.run("tell application \"Pages.app\"\n  activate\nquit \nend tell\n");
  }
  std::vector<double> through_assistant, engine_alone;
  for (int i = 0; i < runs; ++i) {
    RecordRef scripts;
    const std::string assisted = work.fresh_folder("assistant-out");
    through_assistant.push_back(assistant_run(work, assisted, scripts));
    engine_alone.push_back(engine_run(work, scripts, assisted, work.fresh_folder("engine-out")));
    std::printf("run %d: assistant %.2f s, engine alone %.2f s\n", i + 1, through_assistant.back(),
                engine_alone.back());
  }
  const double a = median(through_assistant), e = median(engine_alone);
  std::printf(
      "median of %d runs, %d documents to two formats: assistant %.2f s, engine alone "
      "%.2f s, ratio %.3f (goal <= 1.10)\n",
      runs, document_count, a, e, a / e);
  return 0;
}
