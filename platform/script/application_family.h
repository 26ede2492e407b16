#pragma once
// The three kinds of office application a script can address.

#include <string>

namespace brivane {

enum class ApplicationFamily { word_processing, spreadsheet, presentation };

// "word-processing", "spreadsheet", "presentation": for messages.
std::string family_description(ApplicationFamily family);
// The iWork application of the family: "Pages", "Numbers", "Keynote".
std::string family_iwork_name(ApplicationFamily family);

}  // namespace brivane
