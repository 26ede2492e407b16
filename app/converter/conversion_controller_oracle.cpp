#include "app/converter/conversion_controller_oracle.h"

#include "app/converter/conversion_controller.h"

namespace brivane {

ConversionControllerOracle::ConversionControllerOracle(
    std::function<ConversionController&()> converter)
    : converter_(std::move(converter)) {}

bool ConversionControllerOracle::is_convertible_file(const std::string& path) {
  return converter_().is_convertible_file(path);
}

}  // namespace brivane
