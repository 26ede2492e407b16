#pragma once
// Stand-ins for the conversion engine's neighbours: a script executor that records the scripts it
// is given and answers scripted failures, the application's services, a progress bar that records
// what it was told, and the assistant's step.

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "app/converter/assistant_stepper.h"
#include "app/converter/converter_services.h"
#include "app/converter/filetype.h"
#include "app/converter/progress_reporter.h"
#include "app/preferences/brivane_defaults_controller.h"
#include "platform/foundation/bundle.h"
#include "platform/foundation/user_defaults.h"
#include "platform/script/script_executor.h"
#include "support/temp_dir.h"

namespace brivane::testing {

class FakeExecutor : public ScriptExecutor {
 public:
  std::vector<ScriptErrorRecord> run(const std::string& script) override {
    scripts.push_back(script);
    if (answers.empty()) return {};
    auto answer = answers.front();
    answers.pop_front();
    return answer;
  }
  // One answer per script, in order; scripts past the last answer succeed.
  void answer(std::vector<ScriptErrorRecord> errors) { answers.push_back(std::move(errors)); }

  std::vector<std::string> scripts;
  std::deque<std::vector<ScriptErrorRecord>> answers;
};

inline ScriptErrorRecord script_error(std::string message, std::string app = "Pages",
                                      std::int64_t number = -1728) {
  ScriptErrorRecord e;
  e.message = std::move(message);
  e.brief_message = "brief " + e.message;
  e.number = number;
  e.app_name = std::move(app);
  e.range_offset = 12;
  e.range_length = 30;
  return e;
}

class RecordingProgress : public ProgressReporter {
 public:
  void reset() override { events.push_back("reset"), value = 0; }
  void set_indeterminate(bool on) override { events.push_back(on ? "busy" : "determinate"); }
  void set_interval(double min, double max) override {
    events.push_back("interval " + std::to_string(int(min)) + " " + std::to_string(int(max)));
  }
  void increment_by(double) override {
    value += 1;
    events.push_back("value " + std::to_string(int(value)));
  }
  void update_label(const std::string& text) override { events.push_back("label " + text); }

  std::vector<std::string> events;
  double value = 0;
};

class FakeAssistant : public AssistantStepper {
 public:
  std::int64_t number_of_steps() const override { return 5; }
  void set_step(std::int64_t s) override { step = s; }
  std::int64_t step = 3;
};

// The application's services over the resource table and user defaults in a temporary file.
class FakeServices : public ConverterServices {
 public:
  FakeServices()
      : defaults_file(settings_dir.path() + "/brivane.conf"),
        user_defaults(defaults_file),
        defaults(std::make_shared<BrivaneDefaultsController>(user_defaults)),
        executor(std::make_shared<FakeExecutor>()) {
    defaults->setup_standard_defaults();
  }
  ConversionTable conversion_table() override {
    if (!table) table = Filetype::yaml_filetypes();
    return table;
  }
  std::shared_ptr<BrivaneDefaultsController> defaults_controller() override { return defaults; }
  std::shared_ptr<ScriptExecutor> script_executor() override { return executor; }
  AssistantStepper* assistant_stepper() override { return &assistant; }

  TempDir settings_dir;
  std::string defaults_file;
  UserDefaults user_defaults;
  std::shared_ptr<BrivaneDefaultsController> defaults;
  std::shared_ptr<FakeExecutor> executor;
  FakeAssistant assistant;
  ConversionTable table;
};

// Points the bundle at a resource folder holding only the given filetypes.yaml while alive.
class ScopedFiletypes {
 public:
  explicit ScopedFiletypes(const std::string& yaml) {
    dir_.write("filetypes.yaml", yaml);
    Bundle::main().set_resource_path(dir_.path());
  }
  ~ScopedFiletypes() { Bundle::main().set_resource_path(""); }
  const TempDir& dir() const { return dir_; }

 private:
  TempDir dir_;
};

}  // namespace brivane::testing
