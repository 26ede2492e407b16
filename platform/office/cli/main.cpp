// brivane-run-script [FILE]: runs a script of the converter's language through LibreOffice, as
// the converter does, and prints each error record on standard error. Exit status: 0 when every
// line succeeded, 1 when any failed, 2 when the script could not be read.

#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>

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

}  // namespace

int main(int argc, char** argv) {
  const std::string argument = argc > 1 ? argv[1] : "-";
  if (argc > 2 || argument == "-h" || argument == "--help") {
    std::cerr << "usage: brivane-run-script [FILE]\n"
                 "Runs a conversion script through LibreOffice; reads standard input without "
                 "FILE or with \"-\".\n";
    return 2;
  }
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
  brivane::OfficeScriptExecutor executor;
  const auto errors = executor.run(script);
  const auto source = argument == "-" ? std::string("<stdin>") : argument;
  for (const auto& record : errors) print(source, record);
  return errors.empty() ? 0 : 1;
}
