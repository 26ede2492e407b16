#pragma once
// OfficeErrorText: what the office says when a call fails, in words a user can read. The office
// reports an I/O error as its internal error code, the URL it worked on and lines of its own
// source ("... <file:///...> failed: 0x909(Error Area:Io Class:Space Code:9) at ./sfx2/..."); none
// of that helps a user, and the URL may be a name of our own making rather than the user's file.
// The pieces every message about a document is made of are here too.

#include <string>

#include "platform/script/application_family.h"

namespace brivane {

class OfficeErrorText {
 public:
  // Why the office could not write a file into folder: "the disk is full", "writing is not
  // allowed", ... The folder is looked at when the office's error is too general to tell.
  static std::string for_writing(const std::string& message, const std::string& folder);
  // Why the office could not read a document.
  static std::string for_reading(const std::string& message);
  // What the user can do about a document that brought the office down each time it was read:
  // a sentence of its own. iwork_application: the iWork application that made it, or empty.
  static std::string after_crash_reading(const std::string& iwork_application);

  // A path or word as a message names it: in double quotes, as it is.
  static std::string in_quotes(const std::string& text);
  // "a spreadsheet document", and so on.
  static std::string a_family(ApplicationFamily family);
};

}  // namespace brivane
