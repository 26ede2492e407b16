// brivane-run-script [--offices N] [FILE]: runs a script of the converter's language through
// LibreOffice, as the converter does, and prints each error record on standard error. A block's
// documents are shared out over N offices at once (1: one office does them all; by default as
// many as the machine can keep busy; more than that is lowered to it). Exit status: 0 when every
// line succeeded, 1 when any failed, 2 when the script could not be read or the arguments are
// wrong.

#include <algorithm>
#include <charconv>
#include <fstream>
#include <iostream>
#include <iterator>
#include <limits>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/office/office_script_executor.h"
#include "platform/script/script_error_number.h"

namespace {

void print(const std::string& source, const brivane::ScriptErrorRecord& record) {
  const bool syntax = record.number == brivane::script_error_syntax;
  std::cerr << source << ":" << record.range_offset << ":"
            << record.range_offset + record.range_length << ": "
            << (syntax ? "syntax error: " : "execution error: ") << record.message << " ("
            << record.number << ")\n";
  std::cerr << "  brief message: " << record.brief_message << "\n";
  if (!record.app_name.empty()) std::cerr << "  application: " << record.app_name << "\n";
}

int usage() {
  std::cerr << "usage: brivane-run-script [--offices N] [FILE]\n"
               "Runs a conversion script through LibreOffice; reads standard input without "
               "FILE or with \"-\".\n"
               "  --offices N  share each block's documents out over N offices at once (at "
               "least 1;\n"
               "               by default, and at most, as many as this machine can keep busy)\n";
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
      return usage();
    }
    if (*asked > most) {
      std::cerr << "brivane-run-script: --offices " << arguments[1]
                << ": this machine runs at most " << most << " offices at once; " << most
                << " share the documents\n";
    }
    settings.offices = std::min(*asked, most);
    arguments.erase(arguments.begin(), arguments.begin() + 2);
  }
  const std::string argument = arguments.empty() ? "-" : arguments[0];
  if (arguments.size() > 1 || argument == "-h" || argument == "--help") return usage();
  std::string script;
  if (argument == "-") {
    script.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
  } else {
    std::ifstream in(argument, std::ios::binary);
    if (!in) {
      std::cerr << "brivane-run-script: cannot read " << argument << "\n";
      return 2;
    }
    std::ostringstream text;
    text << in.rdbuf();
    script = text.str();
  }
  brivane::OfficeScriptExecutor executor(settings);
  const auto errors = executor.run(script);
  const auto source = argument == "-" ? std::string("<stdin>") : argument;
  for (const auto& record : errors) print(source, record);
  return errors.empty() ? 0 : 1;
}
