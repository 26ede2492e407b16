// brivane-run-script [--offices N] [FILE]: runs a script of the converter's language through
// LibreOffice, as the converter does, and prints each error record on standard error. A block's
// documents are shared out over N offices at once (1: one office does them all; by default as
// many as the machine can keep busy). Exit status: 0 when every line succeeded, 1 when any
// failed, 2 when the script could not be read or the arguments are wrong.

#include <fstream>
#include <iostream>
#include <iterator>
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
               "               by default as many as this machine can keep busy)\n";
  return 2;
}

// A whole number of at least 1, or 0.
std::size_t office_count(const std::string& text) {
  if (text.empty() || text.size() > 4 ||
      text.find_first_not_of("0123456789") != std::string::npos) {
    return 0;
  }
  return std::stoul(text);
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> arguments(argv + 1, argv + argc);
  brivane::OfficeSettings settings;
  settings.offices = 0;
  if (arguments.size() >= 2 && arguments[0] == "--offices") {
    settings.offices = office_count(arguments[1]);
    if (settings.offices == 0) return usage();
    arguments.erase(arguments.begin(), arguments.begin() + 2);
  }
  const std::string argument = arguments.empty() ? "-" : arguments[0];
  if (arguments.size() > 1 || argument == "-h" || argument == "--help" || argument == "--offices") {
    return usage();
  }
  if (settings.offices == 0) settings.offices = brivane::OfficeSettings::offices_for_machine();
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
