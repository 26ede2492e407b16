#pragma once
// FileCopier: copies files unchanged into the target folder, job by job in order of arrival. A
// package document (a folder shown as one document) is copied whole. Every copy goes through a
// StagedFile: it is written in a private hidden folder beside its target and renamed into place
// only when complete, never replacing anything, so a target that appeared after planning makes the
// job fail ("target exists") and no partial copy is ever left under a final name. A failed copy
// does not stop the phase; it is kept in failures() and written to standard error. A wish to stop
// the run (RunStop) ends the phase: the copy at work is given up, what is done stays done.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/runtime/object.h"

namespace brivane {

class FileCopier : public Object {
  BRIVANE_CLASS_NAME(FileCopier)

 public:
  using StepCompleteBlock = std::function<void(const std::string& src_path)>;
  using ProcessCompleteBlock = std::function<void()>;
  // Called between copies and between the pieces of a large file, so the caller's window stays
  // live while a copy takes long.
  using WaitHook = std::function<void()>;

  const StepCompleteBlock& step_complete_block() const { return step_complete_block_; }
  void set_step_complete_block(StepCompleteBlock block) { step_complete_block_ = std::move(block); }
  const ProcessCompleteBlock& process_complete_block() const { return process_complete_block_; }
  void set_process_complete_block(ProcessCompleteBlock block) {
    process_complete_block_ = std::move(block);
  }

  void set_wait_hook(WaitHook hook) { wait_hook_ = std::move(hook); }

  // Appends a copy job; throws when its :trg_path has no value, adding nothing.
  void add_file(RecordRef job);
  std::size_t count() const { return config_.size(); }
  // Copies every job in order; the step block hears of every job, failed ones included.
  void run();
  // The failed copies of the latest run: records with :src_path, :trg_path and :reason (the
  // system's message).
  const std::vector<RecordRef>& failures() const { return failures_; }

  // Copies one file or package; the system's reason when it failed.
  static std::optional<std::string> copy_item(const std::string& src_path,
                                              const std::string& trg_path,
                                              const WaitHook& wait_hook = {});

 private:
  std::vector<RecordRef> config_;
  std::vector<RecordRef> failures_;
  StepCompleteBlock step_complete_block_;
  ProcessCompleteBlock process_complete_block_;
  WaitHook wait_hook_;
};

}  // namespace brivane
