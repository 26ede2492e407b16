#pragma once
// QVFileHelperModule: read or write a whole text file in one call. The encoding argument is
// accepted for callers that name one; files are always read and written as UTF-8.

#include <string>

#include "platform/runtime/value.h"

namespace brivane {

class QVFileHelperModule {
 public:
  // The whole content; throws Error (io) with the system's reason when the file cannot be opened.
  static std::string read_file(const std::string& path, const std::string& encoding = "UTF-8");
  // Creates or empties the file and writes the content's text form; throws like read_file.
  static void write_to_file(const std::string& path, const Value& content,
                            const std::string& encoding = "UTF-8");
  static void write_file(const std::string& path, const Value& content,
                         const std::string& encoding) {
    write_to_file(path, content, encoding);
  }
};

}  // namespace brivane
