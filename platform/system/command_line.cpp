#include "platform/system/command_line.h"

#include <QRegularExpression>
#include <QStringList>

#include <exception>

#include "platform/foundation/bundle.h"
#include "platform/foundation/file_system.h"
#include "platform/system/services_entry.h"

namespace brivane {
namespace {

// "scheme:/…" that names no item here: a URI, not a file name. An existing item wins, so a file
// that happens to be called "a:/b" is still a file.
bool is_uri(const std::string& argument) {
  static const QRegularExpression scheme("^[A-Za-z][A-Za-z0-9+.-]*:/");
  return scheme.match(QString::fromStdString(argument)).hasMatch() && !fs::exists(argument);
}

}  // namespace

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
  if (convert && !line.paths.empty()) {
    line.mode = Mode::convert_files;
    for (std::string& path : line.paths) {
      if (!is_uri(path)) continue;
      try {
        path = ServicesEntry::local_paths_from_uris({QString::fromStdString(path)}).front();
      } catch (const std::exception& e) {
        return {Mode::error, {}, e.what()};
      }
    }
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
         "  FILE...                  an open-file request: the running Brivane writes\n"
         "                           a line naming each file on its standard output\n"
         "                           and adds nothing to the list\n"
         "  --convert-files FILE...  add the files (paths or file:// URIs) to the list\n"
         "                           on the first page; without a file, start Brivane\n"
         "                           or bring its window to the front. Exits with\n"
         "                           status 1 and a line naming each file it could not\n"
         "                           add, and why; with status 2, adding nothing, when\n"
         "                           an address is no local file\n"
         "  -h, --help               show this help and exit\n"
         "  -v, --version            show the version and exit\n";
}

std::string CommandLine::version_text() {
  return Bundle::main().name() + " " + Bundle::main().version() + "\n";
}

}  // namespace brivane
