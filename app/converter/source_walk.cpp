#include "app/converter/source_walk.h"

#include <sys/stat.h>

#include "app/converter/canonical_paths.h"
#include "app/views/file_table_view/qv_file_data_object.h"
#include "platform/foundation/file_system.h"

namespace brivane {

SourceWalk::SourceWalk(std::string target_folder, const CanonicalPaths& paths)
    : target_folder_(std::move(target_folder)), paths_(paths) {}

void SourceWalk::walk(const Value& roots) {
  entries_at_most_.reset();
  walk_roots(roots);
}

bool SourceWalk::look_ahead(const Value& roots, std::size_t entries_at_most) {
  entries_at_most_ = entries_at_most;
  return walk_roots(roots);
}

bool SourceWalk::walk_roots(const Value& roots) {
  steps_.clear();
  files_.clear();
  entries_ = 0;
  if (!roots.is_list()) return true;
  const List dropped = *roots.as_list();  // a copy: the entry block keeps the window live
  for (const auto& root : dropped) {
    auto* entry = root.object_as<QVFileDataObject>();
    if (entry && !visit(*entry)) return false;
  }
  return true;
}

bool SourceWalk::visit(QVFileDataObject& entry) {
  if (entry_block_) entry_block_();
  if (entry.parent()) ++entries_;
  if (entries_at_most_ && entries_ > *entries_at_most_) return false;
  // One lstat settles most entries: a plain file is neither a folder nor a link. A look ahead
  // takes the listing's word for it: asking each file (of a network share, say) would cost the
  // window more than the listing.
  struct stat st;
  const bool is_plain =
      (entries_at_most_ && entry.is_listed_as_plain_file()) ||
      (::lstat(entry.path().c_str(), &st) == 0 && !S_ISLNK(st.st_mode) && !S_ISDIR(st.st_mode));
  if (is_plain || !entry.is_directory()) {
    add_file(entry, is_plain);
    return true;
  }
  if (entry.parent() && is_target_folder(entry)) {
    if (target_folder_block_) target_folder_block_(entry);
    return true;
  }
  return visit_folder(entry);
}

bool SourceWalk::visit_folder(QVFileDataObject& folder) {
  steps_.push_back({StepKind::folder_begins, folder.shared_from_this(), nullptr});
  // Looking ahead, a folder is listed no further than the bound needs.
  const ListRef listing =
      entries_at_most_ ? folder.peek_children(*entries_at_most_ - entries_ + 1) : folder.children();
  for (const auto& child : *listing) {
    auto* entry = child.object_as<QVFileDataObject>();
    if (entry && !visit(*entry)) return false;
  }
  if (!folder.listing_error().empty() && unread_folder_block_) unread_folder_block_(folder);
  steps_.push_back({StepKind::folder_ends, folder.shared_from_this(), nullptr});
  return true;
}

void SourceWalk::add_file(QVFileDataObject& file, bool is_plain) {
  const auto [known, is_new] = files_.insert(paths_.of(file.path(), is_plain));
  if (is_new) steps_.push_back({StepKind::file, file.shared_from_this(), &*known});
}

bool SourceWalk::is_target_folder(const QVFileDataObject& folder) const {
  return !target_folder_.empty() && fs::canonical_path(folder.path()) == target_folder_;
}

}  // namespace brivane
