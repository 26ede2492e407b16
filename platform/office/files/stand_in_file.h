#pragma once
// StandInFile: a document under a name the office can take. The office reads file names as
// UTF-8; a name holding other bytes reaches it as a URL it cannot decode, and the document looks
// damaged. Such a document is loaded through a stand-in with a plain name in the session's
// staging folder: a hard link where the file systems allow, a copy where not. The stand-in is
// removed with this object (and with the staging folder).

#include <string>

namespace brivane {

class StandInFile {
 public:
  // need: why the office needs a stand-in, for the message when none can be made ("its name is
  // not one LibreOffice can take"). Throws ScriptFailure when the stand-in cannot be made.
  StandInFile(const std::string& document, const std::string& staging_folder,
              const std::string& need);
  ~StandInFile();
  StandInFile(const StandInFile&) = delete;
  StandInFile& operator=(const StandInFile&) = delete;

  const std::string& path() const { return path_; }

  // Whether the office can take the path as it is: valid UTF-8 throughout.
  static bool is_plain(const std::string& path);

 private:
  std::string path_;
};

}  // namespace brivane
