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

int wrong_arguments() {
  usage(std::cerr);
  return 2;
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
  settings.offices = most;
  if (!arguments.empty() && arguments[0] == "--offices") {
    const auto asked = arguments.size() >= 2 ? office_count(arguments[1]) : std::nullopt;
    if (!asked) {
      std::cerr << "brivane-run-script: --offices: "
                << (arguments.size() >= 2 ? "'" + arguments[1] + "' is not"
                                          : std::string("it needs"))
                << " a number of offices from 1 to " << most << "\n";
      return wrong_arguments();
    }
    if (*asked > most) {
      std::cerr << "brivane-run-script: --offices " << arguments[1]
                << ": this machine runs at most " << most << " offices at once; " << most
                << " share the documents\n";
    }
    settings.offices = std::min(*asked, most);
    arguments.erase(arguments.begin(), arguments.begin() + 2);
  }
  if (arguments.size() > 1) return wrong_arguments();
  const std::string argument = arguments.empty() ? "-" : arguments[0];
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
