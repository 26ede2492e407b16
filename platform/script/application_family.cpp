/*
 * Maps an application family to fixed names with one switch per function; a new family needs a
 * case in both, or it ends at the empty text after the switch.
 */
#include "platform/script/application_family.h"

namespace brivane {

std::string family_description(ApplicationFamily family) {
  switch (family) {
    case ApplicationFamily::word_processing:
      return "word-processing";
    case ApplicationFamily::spreadsheet:
      return "spreadsheet";
    case ApplicationFamily::presentation:
      return "presentation";
  }
  return "";
}

std::string family_iwork_name(ApplicationFamily family) {
  switch (family) {
    case ApplicationFamily::word_processing:
      return "Pages";
    case ApplicationFamily::spreadsheet:
      return "Numbers";
    case ApplicationFamily::presentation:
      return "Keynote";
  }
  return "";
}

}  // namespace brivane
