#pragma once
// StagedOutput: the target of one export. The target's folder must exist and be writable, and
// nothing may stand at the target path: an existing file is never replaced. The office writes
// into a private hidden folder inside the target's folder (so the final rename cannot cross file
// systems, and the lock and scratch files the office keeps beside the file it stores stay out of
// the user's folder); commit() renames the file into place only when it is complete and not
// empty, and refuses to replace anything that appeared meanwhile. The private folder is removed
// with everything in it, whatever happened.

#include <memory>
#include <string>

#include "platform/foundation/staged_file.h"

namespace brivane {

class StagedOutput {
 public:
  // Throws ScriptFailure (file not found, access denied, file exists, command failed).
  explicit StagedOutput(const std::string& target);
  // The path every staging folder of this process for target begins with, known before the
  // output is made (see StagedFile::own_folder_prefix).
  static std::string staging_folder_prefix(const std::string& target);
  ~StagedOutput();
  StagedOutput(const StagedOutput&) = delete;
  StagedOutput& operator=(const StagedOutput&) = delete;

  const std::string& target() const { return target_; }
  // Where the office writes, inside staging_folder().
  const std::string& staging_path() const { return staged_->path(); }
  const std::string& staging_folder() const { return staged_->folder(); }
  // Throws ScriptFailure; the private folder is gone afterwards either way.
  void commit();

 private:
  std::string target_;
  std::unique_ptr<StagedFile> staged_;
};

}  // namespace brivane
