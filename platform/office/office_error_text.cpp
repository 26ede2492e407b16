#include "platform/office/office_error_text.h"

#include <sys/statvfs.h>

#include <cstdint>
#include <optional>
#include <regex>

namespace brivane {

namespace {

// The class and number of an office error code, as the office writes it in its messages.
struct IoError {
  std::string error_class;
  int code = 0;
};

std::optional<IoError> io_error_in(const std::string& message) {
  static const std::regex pattern(R"(Error Area:Io Class:(\w+) Code:(\d+))");
  std::smatch match;
  if (!std::regex_search(message, match, pattern)) return std::nullopt;
  return IoError{match[1].str(), std::stoi(match[2].str())};
}

// Some exports report a full disk only as a general error.
bool is_nearly_full(const std::string& folder) {
  struct statvfs info {};
  if (folder.empty() || statvfs(folder.c_str(), &info) != 0) return false;
  const auto free_bytes = static_cast<std::uint64_t>(info.f_bavail) * info.f_frsize;
  return free_bytes < (std::uint64_t{1} << 20);
}

// The office's numbers within its I/O area for the errors that need their own words.
constexpr int too_many_open_files = 14;
constexpr int out_of_memory = 17;
constexpr int invalid_character = 22;
constexpr int name_too_long = 31;

}  // namespace

std::string OfficeErrorText::for_writing(const std::string& message, const std::string& folder) {
  const auto error = io_error_in(message);
  const auto c = error ? error->error_class : std::string();
  if (c == "Space") {
    if (error->code == too_many_open_files) return "too many files are open";
    if (error->code == out_of_memory) return "there is not enough memory";
    return "the disk is full";
  }
  if (is_nearly_full(folder)) return "the disk is full";
  if (c == "Access") return "writing is not allowed";
  if (c == "Parameter" && error->code == name_too_long) return "the file name is too long";
  if (c == "Parameter" && error->code == invalid_character) {
    return "the file name holds a character the disk does not allow";
  }
  if (c == "NotExists" || c == "Path") return "the folder doesn't exist";
  if (c == "AlreadyExists") return "a file of that name already exists";
  if (c == "Locking") return "the file is locked by another program";
  if (c == "NotSupported") return "the disk does not support writing this file";
  if (c == "Abort") return "writing was cancelled";
  if (c == "Write" || c == "Create") return "the disk could not write the file";
  return "LibreOffice could not write the file";
}

std::string OfficeErrorText::for_reading(const std::string& message) {
  const auto error = io_error_in(message);
  const auto c = error ? error->error_class : std::string();
  if (c == "Access") return "reading it is not allowed";
  if (c == "NotExists") return "the file doesn't exist";
  if (c == "Space") return "there is not enough memory or disk space to read it";
  if (c == "Locking") return "the file is locked by another program";
  if (c == "Read") return "the disk could not read it";
  return "LibreOffice could not read it; it is damaged or in a form LibreOffice does not "
         "know. Open it in the program that made it and save it again in a common format";
}

std::string OfficeErrorText::after_crash_reading(const std::string& iwork_application) {
  const auto way_out = iwork_application.empty()
                           ? std::string(
                                 "open it in the program that made it, save a copy in "
                                 "another format and convert that copy instead")
                           : "export it from " + iwork_application +
                                 " in another format and convert that file instead";
  return "LibreOffice ends each time it reads this document: " + way_out + ".";
}

std::string OfficeErrorText::in_quotes(const std::string& text) {
  return "\"" + text + "\"";
}

std::string OfficeErrorText::a_family(ApplicationFamily family) {
  return "a " + family_description(family) + " document";
}

}  // namespace brivane
