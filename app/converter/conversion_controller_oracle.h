#pragma once
// ConversionControllerOracle: lets the file list ask the application's conversion controller
// whether a file is convertible. The controller is looked up at every question, so a restart that
// makes a new controller is followed without notice. The application installs one at start-up
// with ConvertibilityOracle::install.

#include <functional>
#include <string>

#include "app/views/file_table_view/convertibility_oracle.h"

namespace brivane {

class ConversionController;

class ConversionControllerOracle : public ConvertibilityOracle {
 public:
  // converter gives the current controller (the application delegate's converter).
  explicit ConversionControllerOracle(std::function<ConversionController&()> converter);
  bool is_convertible_file(const std::string& path) override;

 private:
  std::function<ConversionController&()> converter_;
};

}  // namespace brivane
