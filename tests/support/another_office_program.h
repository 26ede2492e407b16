#pragma once
// Another office program than the installed one, which runs the same office: a program folder
// below folder whose launcher is a copy of the installation's and whose other entries are links
// to the installation's. It is another program by its real path, so runs start offices of their
// own for it.

#include <filesystem>
#include <string>

#include "platform/office/office_settings.h"

namespace brivane::testing {

// Answers the launcher's path.
inline std::string another_office_program(const std::string& folder) {
  namespace fs = std::filesystem;
  const auto installed = fs::canonical(OfficeSettings::default_executable());
  const auto program = fs::path(folder) / "program";
  fs::create_directories(program);
  for (const auto& entry : fs::directory_iterator(installed.parent_path())) {
    const auto name = entry.path().filename();
    if (name == installed.filename()) {
      fs::copy_file(entry.path(), program / name);
    } else {
      fs::create_symlink(entry.path(), program / name);
    }
  }
  return fs::canonical(program / installed.filename()).string();
}

}  // namespace brivane::testing
