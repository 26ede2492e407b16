#pragma once
// StagedFile: the one way anything is written into a user's folder. The writer never touches the
// final name until the item is complete, and the final name is never replaced:
//
//   StagedFile staged("/out/Report.pdf");   // makes /out/.brivane-0000004242-Ab3xYz (mode 0700)
//   write the file, or a whole package folder, at staged.path();
//   staged.commit();                          // renames it to /out/Report.pdf, never replacing
//
// The private folder sits in the final path's own folder, so the rename never crosses file
// systems. Its name and the name of path() inside it have a fixed length, so every final name the
// file system accepts can be staged. Whatever happens, the destructor removes the private folder
// and everything left in it (a writer may keep lock files or scratch files there, in folder()).
// The private folder's name carries the process id, so remove_abandoned() can clear what a process
// that died left behind.

#include <string>

#include "platform/runtime/error.h"

namespace brivane {

// Why staging or committing failed. error_number() is the errno value; EEXIST means the final path
// is taken, and the message is then "target exists". Otherwise the message is the system's text.
class StagedFileError : public Error {
 public:
  StagedFileError(int error_number, const std::string& message)
      : Error(message, Kind::io), error_number_(error_number) {}
  int error_number() const { return error_number_; }
  bool is_target_exists() const;

 private:
  int error_number_;
};

class StagedFile {
 public:
  // Makes the private folder in final_path's folder. Throws StagedFileError when that folder
  // cannot be written, or when something already stands at final_path ("target exists").
  explicit StagedFile(const std::string& final_path);
  // Removes the private folder and everything in it, committed or not.
  ~StagedFile();
  StagedFile(const StagedFile&) = delete;
  StagedFile& operator=(const StagedFile&) = delete;

  const std::string& final_path() const { return final_path_; }
  // Where to write the item: a fixed-length name inside folder(). Nothing exists there yet.
  const std::string& path() const { return path_; }
  // The private folder (mode 0700).
  const std::string& folder() const { return folder_; }
  bool is_committed() const { return committed_; }

  // Renames path() (a file or a folder) to final_path without ever replacing anything. Throws
  // StagedFileError: "target exists" when something appeared at final_path meanwhile, the
  // system's text for any other failure.
  void commit();

  // Removes the private folders that processes which are gone left in folder; those of live
  // processes (this one included) stay. Errors are ignored: this is tidying only.
  static void remove_abandoned(const std::string& folder);
  // The path that every private folder this process makes for final_path begins with (its
  // folder, "/", the start of the name up to the random characters), known before any is made.
  static std::string own_folder_prefix(const std::string& final_path);

  // The rename behind commit(). With use_fallback the way for file systems that have no
  // no-replace rename is taken directly (tests use it; those file systems choose it themselves).
  static void rename_without_replace(const std::string& from, const std::string& to,
                                     bool use_fallback = false);

 private:
  std::string final_path_;
  std::string folder_;
  std::string path_;
  bool committed_ = false;
};

}  // namespace brivane
