#pragma once
// ScriptApplicationRegistry: makes the application that an application text names. The
// interpreter asks it once per "tell" block.

#include <memory>
#include <string>

#include "platform/script/script_application.h"

namespace brivane {

class ScriptApplicationRegistry {
 public:
  virtual ~ScriptApplicationRegistry() = default;
  // Throws ScriptFailure (script_error_application_not_found) for a text that names no
  // application this system can run.
  virtual std::unique_ptr<ScriptApplication> application_for(const std::string& text) = 0;
};

}  // namespace brivane
