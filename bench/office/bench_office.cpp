// Converting 40 small documents to two formats each: one script per application, each document
// loaded once, against a loop of one office process per document and format (the office's own
// command-line conversion, with the same ready-made profile). Goal: the scripts are at least 5
// times faster. Reported as the counter "ratio" of the loop.

#include <benchmark/benchmark.h>

#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/office/file_url.h"
#include "platform/office/office_profile.h"
#include "platform/office/office_script_executor.h"
#include "platform/office/process_group.h"
#include "platform/runtime/text_forms.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using brivane::OfficeScriptExecutor;
using brivane::OfficeSettings;
using brivane::testing::TempDir;

constexpr int document_count = 40;

struct Kind {
  std::string application;
  std::string format;     // the script's words
  std::string extension;  // the target's
  std::string filter;     // for the command-line conversion
};

const std::map<std::string, Kind> kinds{
    {".pages", {"Pages.app", "Microsoft Word", "docx", "MS Word 2007 XML"}},
    {".docx", {"Pages.app", "Microsoft Word", "docx", "MS Word 2007 XML"}},
    {".rtf", {"Pages.app", "Microsoft Word", "docx", "MS Word 2007 XML"}},
    {".numbers", {"Numbers.app", "Microsoft Excel", "xlsx", "Calc MS Excel 2007 XML"}},
    {".xlsx", {"Numbers.app", "Microsoft Excel", "xlsx", "Calc MS Excel 2007 XML"}},
    {".key", {"Keynote.app", "Microsoft PowerPoint", "pptx", "Impress MS PowerPoint 2007 XML"}},
    {".pptx", {"Keynote.app", "Microsoft PowerPoint", "pptx", "Impress MS PowerPoint 2007 XML"}},
};

struct Workload {
  TempDir dir;
  std::vector<std::string> documents;
  OfficeSettings settings;

  Workload() {
    std::vector<std::string> samples;
    for (const auto* folder : {"iwork", "office"}) {
      for (const auto& entry :
           fs::directory_iterator(std::string(BRIVANE_SAMPLES_DIR) + "/" + folder)) {
        if (entry.is_regular_file()) samples.push_back(entry.path().string());
      }
    }
    std::sort(samples.begin(), samples.end());
    for (int i = 0; i < document_count; ++i) {
      const auto& sample = samples[i % samples.size()];
      const auto target =
          dir / ("in/" + std::to_string(i) + "-" + fs::path(sample).filename().string());
      fs::create_directories(fs::path(target).parent_path());
      fs::copy_file(sample, target);
      documents.push_back(target);
    }
    settings.cache_folder = dir / "cache";
    settings.temp_folder = dir.mkdir("tmp");
  }

  std::string fresh_output_folder(const std::string& name) {
    fs::remove_all(dir / name);
    return dir.mkdir(name);
  }
};

Workload& workload() {
  static Workload instance;
  return instance;
}

double scripted_seconds = 0;

void scripted_conversion(benchmark::State& state) {
  auto& work = workload();
  OfficeScriptExecutor executor(work.settings);
  // The profile template is made once per machine; not part of a conversion.
  executor.run("tell application \"Pages.app\"\n  activate\nquit \nend tell\n");
  for (auto _ : state) {
    const auto out = work.fresh_output_folder("scripted");
    std::map<std::string, std::string> bodies;
    for (const auto& document : work.documents) {
      const auto& kind = kinds.at(fs::path(document).extension().string());
      const auto stem = out + "/" + fs::path(document).stem().string();
      bodies[kind.application] +=
          "  open POSIX file " + brivane::quoted_form(document) + "\n" +
          "  export document 1 to POSIX file " + brivane::quoted_form(stem + "." + kind.extension) +
          " as " + kind.format + "\n" + "  export document 1 to POSIX file " +
          brivane::quoted_form(stem + ".pdf") + " as PDF\n" + "  close document 1\n";
    }
    const auto loaded_before = executor.environment().documents_loaded();
    const auto start = std::chrono::steady_clock::now();
    std::size_t failures = 0;
    for (const auto& [application, body] : bodies) {
      failures += executor
                      .run("tell application " + brivane::quoted_form(application) +
                           "\n  activate\n" + body + "quit \nend tell\n")
                      .size();
    }
    scripted_seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.counters["failures"] = static_cast<double>(failures);
    state.counters["loads"] =
        static_cast<double>(executor.environment().documents_loaded() - loaded_before);
    state.counters["outputs"] =
        static_cast<double>(std::distance(fs::directory_iterator(out), fs::directory_iterator()));
  }
}
BENCHMARK(scripted_conversion)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

void one_office_per_conversion(benchmark::State& state) {
  auto& work = workload();
  const auto executable = work.settings.executable;
  const auto profile_template =
      brivane::OfficeProfile::template_for(brivane::OfficeEnvironment(work.settings), executable);
  for (auto _ : state) {
    const auto out = work.fresh_output_folder("loop");
    const auto profile = work.fresh_output_folder("loop-profile") + "/profile";
    fs::copy(profile_template, profile, fs::copy_options::recursive);
    const auto start = std::chrono::steady_clock::now();
    for (const auto& document : work.documents) {
      const auto& kind = kinds.at(fs::path(document).extension().string());
      for (const auto& target : {kind.extension + ":" + kind.filter, std::string("pdf")}) {
        brivane::ProcessGroup office(
            {executable, "-env:UserInstallation=" + brivane::file_url(profile), "--headless",
             "--norestore", "--convert-to", target, "--outdir", out, document},
            {.working_folder = {}, .output_path = {}, .search_path = false, .temp_folder = {}});
        office.wait(std::chrono::minutes(2), {});
      }
    }
    const auto seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.counters["outputs"] =
        static_cast<double>(std::distance(fs::directory_iterator(out), fs::directory_iterator()));
    state.counters["ratio"] = scripted_seconds > 0 ? seconds / scripted_seconds : 0;
    std::printf(
        "one office per conversion: %.1f s, scripts: %.1f s, ratio %.1f (goal: 5 or more)\n",
        seconds, scripted_seconds, scripted_seconds > 0 ? seconds / scripted_seconds : 0);
  }
}
BENCHMARK(one_office_per_conversion)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
