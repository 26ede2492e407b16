#pragma once
// StagedOutput: the target of one export. The target's folder must exist and be writable, and
// nothing may stand at the target path: an existing file is never replaced. The office writes a
// staging file beside the target (hidden, in the same folder, so the final rename cannot cross
// file systems); commit() renames it into place only when it is complete and not empty, and
// refuses to replace anything that appeared meanwhile. A staging file that is not committed is
// removed.

#include <string>

namespace brivane {

class StagedOutput {
 public:
  // Throws ScriptFailure (file not found, access denied, file exists, command failed).
  explicit StagedOutput(const std::string& target);
  ~StagedOutput();
  StagedOutput(const StagedOutput&) = delete;
  StagedOutput& operator=(const StagedOutput&) = delete;

  const std::string& target() const { return target_; }
  const std::string& staging_path() const { return staging_; }
  // Throws ScriptFailure; the staging file is gone afterwards either way.
  void commit();

 private:
  std::string target_;
  std::string staging_;
  bool committed_ = false;
};

}  // namespace brivane
