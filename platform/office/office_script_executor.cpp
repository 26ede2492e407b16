#include "platform/office/office_script_executor.h"

#include <utility>

namespace brivane {

OfficeScriptExecutor::OfficeScriptExecutor(OfficeSettings settings)
    : environment_(std::move(settings)), registry_(environment_), interpreter_(registry_) {}

std::vector<ScriptErrorRecord> OfficeScriptExecutor::run(const std::string& script) {
  // The offices kept for later blocks end with the run, however it ends.
  struct EndKeptOffices {
    OfficeApplicationRegistry& registry;
    ~EndKeptOffices() { registry.end_kept_offices(); }
  } end_kept_offices{registry_};
  return interpreter_.run(script);
}

}  // namespace brivane
