#include "platform/system/command_line.h"

#include "platform/foundation/bundle.h"

namespace brivane {

CommandLine CommandLine::parse(const std::vector<std::string>& arguments) {
  CommandLine line;
  bool convert = false;
  bool options_done = false;
  for (const std::string& argument : arguments) {
    if (!options_done && argument == "--") {
      options_done = true;
    } else if (!options_done && (argument == "--help" || argument == "-h")) {
      return {Mode::help, {}, ""};
    } else if (!options_done && (argument == "--version" || argument == "-v")) {
      return {Mode::version, {}, ""};
    } else if (!options_done && argument == "--convert-files") {
      convert = true;
    } else if (!options_done && argument.size() > 1 && argument.front() == '-') {
      return {Mode::error, {}, "unknown option '" + argument + "'"};
    } else {
      // The first path ends the options, so a file named "-x" after it is a file.
      options_done = true;
      line.paths.push_back(argument);
    }
  }
  if (convert) {
    if (line.paths.empty()) return {Mode::error, {}, "--convert-files needs at least one file"};
    line.mode = Mode::convert_files;
  } else if (!line.paths.empty()) {
    line.mode = Mode::open_files;
  }
  return line;
}

std::string CommandLine::help_text() {
  return "Usage: brivane [OPTION] [FILE...]\n"
         "Convert documents between iWork, Microsoft Office and PDF formats.\n"
         "\n"
         "Only one Brivane runs per user: a second start hands its files to the\n"
         "running one and ends.\n"
         "\n"
         "  --convert-files FILE...  add the files to the list on the first page\n"
         "                           (prints an error and exits with status 1 when\n"
         "                           the list cannot take them)\n"
         "  -h, --help               show this help and exit\n"
         "  -v, --version            show the version and exit\n";
}

std::string CommandLine::version_text() {
  return Bundle::main().name() + " " + Bundle::main().version() + "\n";
}

}  // namespace brivane
