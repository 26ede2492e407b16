#pragma once
// Workspace: shows a folder in the desktop's file manager (xdg-open, else gio open), started
// directly with the folder as its one argument.

#include <string>

namespace brivane {

class Workspace {
 public:
  explicit Workspace(std::string search_path);
  Workspace();

  // Answers whether a file manager was started; nothing is waited for.
  bool open_folder(const std::string& path) const;

 private:
  std::string search_path_;
};

}  // namespace brivane
