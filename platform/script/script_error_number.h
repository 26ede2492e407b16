#pragma once
// The numbers a failed script line carries in its error record. They follow the numbering of the
// desktop scripting platform the converter was written against, so a log reads the way its users
// know: negative numbers, one per kind of failure.

#include <cstdint>

namespace brivane {

enum ScriptErrorNumber : std::int64_t {
  // The user ended the run (Brivane quit while it converted): the rest of the script did not run.
  script_error_user_canceled = -128,
  // The office grew past its memory limit while it worked on the document and was stopped.
  script_error_out_of_memory = -108,
  // The source document, or the folder a target goes into, does not exist.
  script_error_file_not_found = -43,
  // The target path is taken: an existing file is never replaced.
  script_error_file_exists = -48,
  // The office ended while it was working on a call (it crashed or was killed).
  script_error_application_crashed = -609,
  // An export format the document's application cannot write, or no format at all.
  script_error_unknown_format = -1700,
  // A command the application cannot carry out at all: writing an iWork document.
  script_error_not_supported = -1708,
  // The office did not answer within the deadline of the call.
  script_error_timeout = -1712,
  // "document 1" was addressed while no document was open.
  script_error_no_document = -1728,
  // The script text is not a script of the converter's language.
  script_error_syntax = -2740,
  // A source that cannot be read, or a target folder that cannot be written.
  script_error_access_denied = -5000,
  // The office refused the command: a damaged, disguised or unreadable document, or an export
  // that failed inside the office.
  script_error_command_failed = -10000,
  // The office could not be started or did not answer at start.
  script_error_launch_failed = -10810,
  // The application text names no application this system can run.
  script_error_application_not_found = -10814,
};

}  // namespace brivane
