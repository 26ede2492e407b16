#pragma once
// CanonicalPaths: fs::canonical_path with each folder resolved once. Planning asks about many
// names in few folders, and the folders it makes are plain folders, so the answers stay the same
// for the whole run.

#include <string>
#include <unordered_map>

namespace brivane {

class CanonicalPaths {
 public:
  // is_last_no_link: the caller knows that path's last part is no link (nothing stands there, or
  // the walk found a plain file), so it is not looked at again.
  std::string of(const std::string& path, bool is_last_no_link = false) const;
  void forget() { folders_.clear(); }

 private:
  mutable std::unordered_map<std::string, std::string> folders_;
};

}  // namespace brivane
