// brivane-run-script [--offices N] [FILE]: runs a script of the converter's language through
// LibreOffice, as the converter does, and prints each error record on standard error, placed by
// line and column. A block's documents are shared out over N offices at once (1: one office does
// them all; by default as many as the machine can keep busy; more than that is lowered to it).
// Exit status: 0 when every line succeeded, 1 when some lines failed, 2 when nothing ran (the
// script could not be read or does not parse) or the arguments are wrong.

#include <algorithm>
#include <charconv>
#include <iostream>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "platform/office/cli/script_file.h"
#include "platform/office/office_script_executor.h"
#include "platform/script/script_error_number.h"
#include "platform/script/script_position.h"

namespace {

void print(const std::string& source, const std::string& script,
           const brivane::ScriptErrorRecord& record) {
  const bool syntax = record.number == brivane::script_error_syntax;
  const auto at = brivane::ScriptPosition::of(script, record.range_offset);
  std::cerr << source << ":" << at.line << ":" << at.column << ": "
            << (syntax ? "syntax error: " : "execution error: ") << record.message << " ("
            << record.number << ")\n";
  std::cerr << "  brief message: " << record.brief_message << "\n";
  if (!record.app_name.empty()) std::cerr << "  application: " << record.app_name << "\n";
}

void usage(std::ostream& out) {
  out << "usage: brivane-run-script [--offices N] [FILE]\n"
         "Runs a conversion script through LibreOffice, as Brivane does, and prints each line\n"
         "that failed on standard error, as FILE:LINE:COLUMN: and what went wrong, then what\n"
         "to know about documents that converted, as FILE: note:. Reads standard input\n"
         "without FILE or with \"-\".\n"
         "  --offices N  share each block's documents out over N offices at once (at least 1;\n"
         "               by default, and at most, as many as this machine can keep busy)\n"
         "  -h, --help   show this text\n"
         "Exit status: 0 when every line succeeded, 1 when some lines failed, 2 when nothing\n"
         "ran (the script could not be read or does not parse) or the arguments are wrong.\n"
         "A script looks like this:\n\n"
      << brivane::ScriptFile::example();
}

// What the run's errors make of its exit status: a syntax error ends a script before any line
// runs.
int exit_status(const std::vector<brivane::ScriptErrorRecord>& errors) {
  if (errors.empty()) return 0;
  return errors.front().number == brivane::script_error_syntax ? 2 : 1;
}

// The whole number of at least 1 the text writes (one too large to hold as the largest); nothing
// for any other text.
std::optional<std::size_t> office_count(const std::string& text) {
  if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return {};
  std::size_t count = 0;
  if (std::from_chars(text.data(), text.data() + text.size(), count).ec ==
      std::errc::result_out_of_range) {
    return std::numeric_limits<std::size_t>::max();
  }
  if (count == 0) return {};
  return count;
}

struct Options {
  std::size_t offices = 1;
  std::string file = "-";
};

// The options the arguments give; nothing when they are wrong, which is then told on standard
// error. most: the offices this machine runs at once, and the default.
std::optional<Options> read_options(const std::vector<std::string>& arguments, std::size_t most) {
  Options options{most};
  bool has_file = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const auto& argument = arguments[i];
    if (argument == "--offices") {
      const auto asked = i + 1 < arguments.size() ? office_count(arguments[i + 1]) : std::nullopt;
      if (!asked) {
        std::cerr << "brivane-run-script: --offices: "
                  << (i + 1 < arguments.size() ? "'" + arguments[i + 1] + "' is not"
                                               : std::string("it needs"))
                  << " a number of offices from 1 to " << most << "\n";
        usage(std::cerr);
        return std::nullopt;
      }
      if (*asked > most) {
        std::cerr << "brivane-run-script: --offices " << arguments[i + 1]
                  << ": this machine runs at most " << most << " offices at once; " << most
                  << " share the documents\n";
      }
      options.offices = std::min(*asked, most);
      ++i;
    } else if (argument.size() > 1 && argument[0] == '-') {
      // Not a script's name: a script called so is named with its folder ("./-x").
      std::cerr << "brivane-run-script: unknown option '" << argument
                << "'; brivane-run-script --help lists the options\n";
      return std::nullopt;
    } else if (has_file) {
      usage(std::cerr);
      return std::nullopt;
    } else {
      options.file = argument;
      has_file = true;
    }
  }
  return options;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> arguments(argv + 1, argv + argc);
  if (std::find_if(arguments.begin(), arguments.end(), [](const std::string& a) {
        return a == "-h" || a == "--help";
      }) != arguments.end()) {
    usage(std::cout);
    return 0;
  }
  brivane::OfficeSettings settings;
  // More offices than this would wait on each other for cores or memory.
  const auto most = brivane::OfficeSettings::offices_for_machine();
  const auto options = read_options(arguments, most);
  if (!options) return 2;
  settings.offices = options->offices;
  const std::string& argument = options->file;
  std::string script;
  try {
    script = brivane::ScriptFile::read(argument);
  } catch (const brivane::ScriptFile::Refused& refused) {
    std::cerr << "brivane-run-script: " << refused.what() << "\n";
    return 2;
  }
  brivane::OfficeScriptExecutor executor(settings);
  const auto errors = executor.run(script);
  const auto source = argument == "-" ? std::string("<stdin>") : argument;
  for (const auto& record : errors) print(source, script, record);
  // Documents that converted, with something the user should know.
  for (const auto& note : executor.notes()) std::cerr << source << ": note: " << note << "\n";
  return exit_status(errors);
}
