#pragma once
// OfficeScriptExecutor: runs the converter's scripts against LibreOffice. The "tell" blocks of a
// run share one headless office as long as it stays in good order (see OfficePool), ended when
// the run ends; while the office works, the wait hook is called every few tens of milliseconds
// so the caller's event loop keeps turning.
//
//   OfficeScriptExecutor executor;
//   executor.set_wait_hook([] { QCoreApplication::processEvents(...); });
//   const auto errors = executor.run(script);  // empty: every line succeeded

#include <functional>
#include <string>
#include <vector>

#include "platform/office/office_application_registry.h"
#include "platform/office/office_environment.h"
#include "platform/office/office_settings.h"
#include "platform/script/script_executor.h"
#include "platform/script/script_interpreter.h"

namespace brivane {

class OfficeScriptExecutor : public ScriptExecutor {
 public:
  explicit OfficeScriptExecutor(OfficeSettings settings = {});

  void set_wait_hook(std::function<void()> hook) { environment_.set_wait_hook(std::move(hook)); }
  std::vector<ScriptErrorRecord> run(const std::string& script) override;

  // The office at work and counts of the work done, for diagnostics and tests.
  const OfficeEnvironment& environment() const { return environment_; }

 private:
  OfficeEnvironment environment_;
  OfficeApplicationRegistry registry_;
  ScriptInterpreter interpreter_;
};

}  // namespace brivane
