#pragma once
// CommandLine: what the program was asked to do on its command line. The forms:
//   brivane                         open the window (or bring the running one to the front)
//   brivane PATH...                 an open-file request for the paths
//   brivane --convert-files PATH... add the files to the first page, as the file manager does;
//                                   without a path the same as plain `brivane`, so the desktop
//                                   entry's Exec line also starts the program from the menu
//   brivane --help | --version
// Options are read only before the first path or "--". A file handed to --convert-files may be
// given as a local file URI; any other URI is refused here, before it reaches the window.

#include <string>
#include <vector>

namespace brivane {

struct CommandLine {
  enum class Mode { run, open_files, convert_files, help, version, error };
  Mode mode = Mode::run;
  std::vector<std::string> paths;
  // For Mode::error: what was wrong, as one line.
  std::string error;

  // arguments: without the program name.
  static CommandLine parse(const std::vector<std::string>& arguments);
  static std::string help_text();
  static std::string version_text();
};

}  // namespace brivane
