#include "platform/office/office_script_executor.h"

#include <utility>

namespace brivane {

OfficeScriptExecutor::OfficeScriptExecutor(OfficeSettings settings)
    : environment_(std::move(settings)), registry_(environment_), interpreter_(registry_) {}

std::vector<ScriptErrorRecord> OfficeScriptExecutor::run(const std::string& script) {
  return interpreter_.run(script);
}

}  // namespace brivane
