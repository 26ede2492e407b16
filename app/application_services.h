#pragma once
// ApplicationServices: what the application delegate offers the rest of the application — the
// objects it owns for the life of the process, each made on its first request. The delegate
// implements it; tests put a fake in its place (SharedApplication::set_delegate).

#include <memory>

#include "platform/runtime/value.h"

namespace brivane {

class BrivaneDefaultsController;
class ConverterConfig;

class ApplicationServices {
 public:
  virtual ~ApplicationServices() = default;
  virtual std::shared_ptr<BrivaneDefaultsController> defaults_controller() = 0;
  // The main window controller: answers "assistant_controller" and "content_view".
  virtual ObjectRef window_controller() = 0;
  virtual std::shared_ptr<ConverterConfig> converter_config() = 0;
};

}  // namespace brivane
