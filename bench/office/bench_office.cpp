// Converting small documents to two formats each, side by side in one run, for 40 documents and
// for 160 (BRIVANE_BENCH_DOCUMENTS, a comma-separated list, overrides the sizes):
//   loop    one office process per document and format (the office's own command-line
//           conversion, with the same ready-made profile); 40 documents only;
//   one     brivane-run-script --offices 1 on one script of three tell blocks, each document
//           loaded once;
//   shared  the same with the offices this machine gets (--offices N, N as the runner chooses);
//   floor   one office that is already running, driven over the engine's own UNO connection:
//           each document loaded once and stored twice, nothing else.
// Goals: one office at most 1.10 times the floor, and at least 5 times faster than the loop;
// shared, on 8 cores, at least 3 times faster than one office for 40 documents and 3.5 times for
// 160; on 2 cores no slower than one office. Each round measures them all, one after another;
// the medians of BRIVANE_BENCH_ROUNDS rounds (default 3) are reported, with the peak memory of
// all the runner's offices together. BRIVANE_BENCH_LOOP=0 leaves out the loop, by far the
// longest, when only the others are of interest.

#include <benchmark/benchmark.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "bench/support/sample_documents.h"
#include "bench/support/script_run.h"
#include "platform/office/document_kind.h"
#include "platform/office/export_format.h"
#include "platform/office/files/file_url.h"
#include "platform/office/office_profile.h"
#include "platform/office/office_script_executor.h"
#include "platform/office/office_session.h"
#include "platform/office/process/process_group.h"
#include "platform/runtime/text_forms.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using brivane::OfficeSettings;
using brivane::bench::median;
using brivane::testing::TempDir;
using Clock = std::chrono::steady_clock;

// Sizes of the workloads, from BRIVANE_BENCH_DOCUMENTS or 40 and 160.
std::vector<int> document_counts() {
  const char* text = std::getenv("BRIVANE_BENCH_DOCUMENTS");
  std::vector<int> counts;
  std::istringstream list(text ? text : "40,160");
  for (std::string item; std::getline(list, item, ',');) {
    if (const auto count = std::atoi(item.c_str()); count > 0) counts.push_back(count);
  }
  return counts;
}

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

double seconds_since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

std::size_t count_in(const std::string& folder) {
  return static_cast<std::size_t>(
      std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

struct Workload {
  TempDir dir;
  std::vector<std::string> documents;
  OfficeSettings settings;

  explicit Workload(int count)
      : documents(brivane::bench::copy_sample_documents(BRIVANE_SAMPLES_DIR, dir / "in", count)) {
    settings.cache_folder = dir / "cache/brivane";
    settings.temp_folder = dir.mkdir("tmp");
  }

  std::string fresh_output_folder(const std::string& name) {
    fs::remove_all(dir / name);
    return dir.mkdir(name);
  }

  std::string script(const std::string& out) const {
    std::map<std::string, std::string> bodies;
    for (const auto& document : documents) {
      const auto& kind = kinds.at(fs::path(document).extension().string());
      const auto stem = out + "/" + fs::path(document).stem().string();
      bodies[kind.application] +=
          "  open POSIX file " + brivane::quoted_form(document) + "\n" +
          "  export document 1 to POSIX file " + brivane::quoted_form(stem + "." + kind.extension) +
          " as " + kind.format + "\n" + "  export document 1 to POSIX file " +
          brivane::quoted_form(stem + ".pdf") + " as PDF\n" + "  close document 1\n";
    }
    std::string text;
    for (const auto& [application, body] : bodies) {
      text += "tell application " + brivane::quoted_form(application) + "\n  activate\n" + body +
              "quit \nend tell\n";
    }
    return text;
  }
};

struct ScriptRun {
  double seconds = 0;
  std::uint64_t peak_bytes = 0;
  int status = -1;
  std::size_t outputs = 0;
};

ScriptRun run_script(Workload& work, std::size_t offices) {
  const auto out = work.fresh_output_folder("scripted");
  const auto script = work.dir / "script.txt";
  std::ofstream(script) << work.script(out);
  const std::string runner =
      std::string(BRIVANE_BINARY_DIR) + "/platform/office/cli/brivane-run-script";
  const auto measured = brivane::bench::measured_run(
      {"/usr/bin/env", "XDG_CACHE_HOME=" + (work.dir / "cache"), runner, "--offices",
       std::to_string(offices), script},
      work.settings.temp_folder, work.dir / "runner.log", std::chrono::minutes(20));
  ScriptRun run;
  run.seconds = measured.seconds;
  run.peak_bytes = measured.peak_bytes;
  run.status = measured.status;
  run.outputs = count_in(out);
  return run;
}

double run_loop(Workload& work) {
  const auto executable = work.settings.executable;
  const auto profile_template =
      brivane::OfficeProfile::template_for(brivane::OfficeEnvironment(work.settings), executable);
  const auto out = work.fresh_output_folder("loop");
  const auto profile = work.fresh_output_folder("loop-profile") + "/profile";
  fs::copy(profile_template, profile, fs::copy_options::recursive);
  const auto start = Clock::now();
  for (const auto& document : work.documents) {
    const auto& kind = kinds.at(fs::path(document).extension().string());
    for (const auto& target : {kind.extension + ":" + kind.filter, std::string("pdf")}) {
      brivane::ProcessGroup office(
          {executable, "-env:UserInstallation=" + brivane::file_url(profile), "--headless",
           "--norestore", "--convert-to", target, "--outdir", out, document},
          {.working_folder = {},
           .output_path = {},
           .search_path = false,
           .temp_folder = {},
           .variables = {}});
      office.wait(std::chrono::minutes(2), {});
    }
  }
  return seconds_since(start);
}

// One running office over the engine's connection: load once, store twice, close.
double run_floor(Workload& work) {
  brivane::OfficeEnvironment environment(work.settings);
  brivane::OfficeSession office(environment, work.settings.executable);
  const auto out = work.fresh_output_folder("floor");
  const auto limit = std::chrono::minutes(2);
  const auto start = Clock::now();
  for (const auto& document : work.documents) {
    const auto kind = brivane::DocumentKind::for_path(document);
    const auto& words = kinds.at(fs::path(document).extension().string());
    const auto stem = out + "/" + fs::path(document).stem().string();
    auto loaded = office.load(brivane::file_url(document), kind->import_filter, limit);
    if (!loaded) continue;
    for (const auto& [format, extension] : {std::pair{words.format, words.extension},
                                            std::pair{std::string("PDF"), std::string("pdf")}}) {
      office.store(*loaded, brivane::file_url(stem + "." + extension),
                   *brivane::ExportFormat::filter_for(kind->family, format), limit);
    }
    office.close(std::move(loaded));
  }
  const auto seconds = seconds_since(start);
  // A floor that skipped documents would flatter it.
  if (const auto written = count_in(out); written != 2 * work.documents.size()) {
    std::printf("(the floor wrote %zu of %zu files)\n", written, 2 * work.documents.size());
  }
  return seconds;
}

const char* run_note(const ScriptRun& run, const Workload& work) {
  return run.status == 0 && run.outputs == 2 * work.documents.size()
             ? ""
             : "  (a script failed; see runner.log)";
}

void convert(int count, int rounds, bool with_loop) {
  Workload work(count);
  const auto offices = OfficeSettings::offices_for_machine();
  // The profile template is made once per machine; not part of a conversion.
  brivane::OfficeProfile::template_for(brivane::OfficeEnvironment(work.settings),
                                       work.settings.executable);
  std::vector<double> loop, one, shared, floor, peak_one, peak_shared;
  std::printf("%d documents x 2 formats; shared: %zu offices\n", count, offices);
  std::printf("%6s %8s %8s %8s %8s %10s %11s %9s %9s\n", "round", "loop s", "one s", "shared s",
              "floor s", "one/floor", "one/shared", "one MB", "shared MB");
  for (int round = 1; round <= rounds; ++round) {
    const auto single = run_script(work, 1);
    const auto several = run_script(work, offices);
    one.push_back(single.seconds);
    shared.push_back(several.seconds);
    peak_one.push_back(static_cast<double>(single.peak_bytes) / (1 << 20));
    peak_shared.push_back(static_cast<double>(several.peak_bytes) / (1 << 20));
    floor.push_back(run_floor(work));
    loop.push_back(with_loop ? run_loop(work) : 0);
    std::printf("%6d %8.2f %8.2f %8.2f %8.2f %10.3f %11.2f %9.0f %9.0f%s%s\n", round, loop.back(),
                one.back(), shared.back(), floor.back(), one.back() / floor.back(),
                one.back() / shared.back(), peak_one.back(), peak_shared.back(),
                run_note(single, work), run_note(several, work));
    std::fflush(stdout);
  }
  const auto m_one = median(one), m_shared = median(shared), m_floor = median(floor);
  std::printf("%6s %8.2f %8.2f %8.2f %8.2f %10.3f %11.2f %9.0f %9.0f\n", "median", median(loop),
              m_one, m_shared, m_floor, m_one / m_floor, m_one / m_shared, median(peak_one),
              median(peak_shared));
  std::fflush(stdout);
}

void office_conversion(benchmark::State& state) {
  const char* rounds_text = std::getenv("BRIVANE_BENCH_ROUNDS");
  const int rounds = std::max(1, rounds_text ? std::atoi(rounds_text) : 3);
  const char* loop_text = std::getenv("BRIVANE_BENCH_LOOP");
  const bool with_loop = !loop_text || std::string(loop_text) != "0";
  for (auto _ : state) {
    for (const auto count : document_counts()) convert(count, rounds, with_loop && count <= 40);
    std::printf(
        "goals: one/floor at most 1.10, loop/one at least 5; one/shared on 8 cores at least 3 "
        "(40 documents) and 3.5 (160), on 2 cores at least 1\n");
  }
}
BENCHMARK(office_conversion)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
