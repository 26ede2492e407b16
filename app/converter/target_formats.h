#pragma once
// The target-format tags that the converter setting export_formats holds, one per format the
// user can tick. ConversionController derives from TargetFormats, so the tags read as its own
// constants (ConversionController::PDF_TARGET_FORMAT).

#include <cstdint>

namespace brivane {

struct TargetFormats {
  static constexpr std::int64_t PDF_TARGET_FORMAT = 1;
  static constexpr std::int64_t PAGES09_TARGET_FORMAT = 2;  // defined, not offered
  static constexpr std::int64_t IWORK_TARGET_FORMAT = 3;
  static constexpr std::int64_t MSOFFICE_TARGET_FORMAT = 4;
};

}  // namespace brivane
