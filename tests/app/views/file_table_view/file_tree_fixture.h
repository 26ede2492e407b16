#pragma once
// Helpers shared by the file list tests: a temporary tree under its resolved path, and a way to
// read nodes out of lists by name.

#include <filesystem>
#include <string>
#include <vector>

#include "app/views/file_table_view/qv_file_data_object.h"
#include "support/temp_dir.h"

namespace brivane::testing {

class FileTree {
  TempDir dir_;  // made before root, which reads it

 public:
  // The folder's resolved path: nodes carry resolved paths, so comparisons must too.
  const std::string root = std::filesystem::canonical(dir_.path()).string();

  std::string write(const std::string& rel, const std::string& content = "x") const {
    dir_.write(rel, content);
    return root + "/" + rel;
  }
  std::string mkdir(const std::string& rel) const {
    dir_.mkdir(rel);
    return root + "/" + rel;
  }
  // A symbolic link at rel whose text is target.
  std::string link(const std::string& rel, const std::string& target) const {
    std::filesystem::create_symlink(target, root + "/" + rel);
    return root + "/" + rel;
  }
  std::string operator/(const std::string& rel) const { return root + "/" + rel; }
};

inline std::shared_ptr<QVFileDataObject> node_of(const Value& v) {
  return v.shared_as<QVFileDataObject>();
}

// The child of folder called name (by basename); nullptr when there is none.
inline std::shared_ptr<QVFileDataObject> child_named(QVFileDataObject& folder,
                                                     const std::string& name) {
  for (const Value& v : *folder.children()) {
    auto node = node_of(v);
    if (node && node->basename() == name) return node;
  }
  return nullptr;
}

inline std::vector<std::string> basenames(const ListRef& list) {
  std::vector<std::string> names;
  for (const Value& v : *list) names.push_back(node_of(v)->basename());
  return names;
}

}  // namespace brivane::testing
