#pragma once
// SourceWalk: the dropped entries as a run takes them, walked once in the run's order: depth
// first, each folder's entries in the order of its listing, each file once however many dropped
// entries reach it (a folder dropped twice, a file dropped beside its folder: known by canonical
// path), a package document as one file. Left out: hidden entries inside folders (their listings
// hold none), the run's target folder inside a dropped folder (it holds the run's output, not its
// input), and whatever a folder that cannot be read holds. A link is followed: the file list
// gives its target's path.
//
// The run and the forecast of its scripts both take their files from here, so they cannot count
// differently. The run walks the whole tree, each folder listed for keeps, before it makes any
// folder; the forecast looks ahead, lists nothing for keeps and stops after a bounded number of
// entries.

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "platform/runtime/value.h"

namespace brivane {

class CanonicalPaths;
class QVFileDataObject;

class SourceWalk {
 public:
  enum class StepKind { folder_begins, file, folder_ends };
  struct Step {
    StepKind kind;
    std::shared_ptr<QVFileDataObject> entry;
    const std::string* canonical_path;  // a file's; null for a folder
  };
  using FolderBlock = std::function<void(QVFileDataObject& folder)>;

  // target_folder: canonical, "" for none. The paths must outlive the walk.
  SourceWalk(std::string target_folder, const CanonicalPaths& paths);

  // Told of each entry before anything is asked of it; may throw to end the walk.
  void set_entry_block(std::function<void()> block) { entry_block_ = std::move(block); }
  // Told of the target folder met inside a dropped folder, which is not walked.
  void set_target_folder_block(FolderBlock block) { target_folder_block_ = std::move(block); }
  // Told of a folder that could not be listed, which counts as empty.
  void set_unread_folder_block(FolderBlock block) { unread_folder_block_ = std::move(block); }

  // Every entry below the dropped entries (a list of file list nodes), each folder listed for
  // keeps as the file list lists it.
  void walk(const Value& roots);
  // The same as far as entries_at_most entries below the dropped entries, listing nothing for
  // keeps: a folder the file list has not listed yet is listed by whoever uses it first, as it
  // is then. False when the walk stopped at the bound.
  bool look_ahead(const Value& roots, std::size_t entries_at_most);

  const std::vector<Step>& steps() const { return steps_; }
  // The entries met below the dropped entries.
  std::size_t entries() const { return entries_; }

 private:
  bool walk_roots(const Value& roots);
  // False when the walk stopped at the bound.
  bool visit(QVFileDataObject& entry);
  bool visit_folder(QVFileDataObject& folder);
  void add_file(QVFileDataObject& file, bool is_plain);
  bool is_target_folder(const QVFileDataObject& folder) const;

  std::string target_folder_;
  const CanonicalPaths& paths_;
  std::function<void()> entry_block_;
  FolderBlock target_folder_block_;
  FolderBlock unread_folder_block_;
  std::optional<std::size_t> entries_at_most_;  // set while looking ahead
  std::size_t entries_ = 0;
  std::vector<Step> steps_;
  std::unordered_set<std::string> files_;  // canonical paths of the files met
};

}  // namespace brivane
