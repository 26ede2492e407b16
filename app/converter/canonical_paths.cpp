#include "app/converter/canonical_paths.h"

#include <sys/stat.h>

#include <string_view>

#include "platform/foundation/file_system.h"

namespace brivane {

std::string CanonicalPaths::of(const std::string& path, bool is_last_no_link) const {
  // Planning asks this several times per file: the parts are cut without copies.
  const std::size_t slash = path.rfind('/');
  const std::string_view name = slash == std::string::npos
                                    ? std::string_view(path)
                                    : std::string_view(path).substr(slash + 1);
  struct stat st;
  if (name.empty() || name == "." || name == ".." ||
      (!is_last_no_link && ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)))
    return fs::canonical_path(path);
  std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  auto it = folders_.find(folder);
  if (it == folders_.end()) {
    std::string resolved = fs::canonical_path(folder);
    it = folders_.emplace(std::move(folder), std::move(resolved)).first;
  }
  std::string out;
  out.reserve(it->second.size() + 1 + name.size());
  if (it->second != "/") out.append(it->second);
  out.append("/").append(name);
  return out;
}

}  // namespace brivane
