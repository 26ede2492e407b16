#pragma once
// OpenPanel: the modal dialog in which the user chooses files or folders to open.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/runtime/object.h"

namespace brivane {

class OpenPanel : public Object {
  BRIVANE_OBJECT(OpenPanel)
 public:
  // A new panel that offers files, not folders, one at a time.
  static std::shared_ptr<OpenPanel> open_panel() { return std::make_shared<OpenPanel>(); }

  bool can_choose_files() const { return choose_files_; }
  void set_can_choose_files(bool flag) { choose_files_ = flag; }
  bool can_choose_directories() const { return choose_directories_; }
  void set_can_choose_directories(bool flag) { choose_directories_ = flag; }
  bool allows_multiple_selection() const { return multiple_; }
  void set_allows_multiple_selection(bool flag) { multiple_ = flag; }
  // The folder the panel shows first (a file path shows its folder with the file selected).
  const std::string& directory() const { return directory_; }
  void set_directory(std::string path) { directory_ = std::move(path); }
  const std::string& title() const { return title_; }
  void set_title(std::string title) { title_ = std::move(title); }
  // The text of the button that confirms the choice.
  const std::string& prompt() const { return prompt_; }
  void set_prompt(std::string prompt) { prompt_ = std::move(prompt); }

  // Shows the panel and waits: modal_response::ok when the user chose, cancel otherwise.
  std::int64_t run_modal();
  // The chosen paths (absolute); empty after a cancel.
  const std::vector<std::string>& paths() const { return paths_; }
  // The first chosen path, or "".
  std::string path() const { return paths_.empty() ? std::string() : paths_.front(); }

 private:
  bool choose_files_ = true;
  bool choose_directories_ = false;
  bool multiple_ = false;
  std::string directory_;
  std::string title_;
  std::string prompt_;
  std::vector<std::string> paths_;
};

}  // namespace brivane
