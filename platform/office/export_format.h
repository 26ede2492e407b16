#pragma once
// ExportFormat: the export filter that writes a family's document in the format the words after
// "as" name (matched without regard to letter case). A format of another family is never handed
// to the office: asking it to write a text document with a spreadsheet filter brings it down.

#include <optional>
#include <string>

#include "platform/script/application_family.h"

namespace brivane {

struct ExportFormat {
  static std::optional<std::string> filter_for(ApplicationFamily family, const std::string& words);
  // Whether any family writes a format of these words.
  static bool is_known(const std::string& words);
};

}  // namespace brivane
