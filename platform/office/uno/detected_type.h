#pragma once
// DetectedType: what the office's type detection makes of a file's content.

#include <string>

namespace brivane {

struct DetectedType {
  std::string type;              // empty when the office recognised nothing
  std::string filter;            // the filter it would load the file with
  std::string document_service;  // the kind of document that filter makes

  bool is_plain_text() const {
    return type == "generic_Text" || type == "writer_Text" || type == "writer_Text_encoded" ||
           filter == "Text" || filter == "Text (encoded)" ||
           filter == "Text - txt - csv (StarCalc)";
  }
};

}  // namespace brivane
