#pragma once
// A stand-in for the office program, for tests of how offices start, end and die: a shell script
// that notes each start's arguments in a log, one line a start, then runs the office, hangs or
// lets the office die as told. The profile set-ups (--version, --terminate_after_init) and the
// office runs proper are told apart by their arguments. Its command line names its own path, so
// processes_mentioning finds it while it hangs.

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/office/office_settings.h"
#include "support/temp_dir.h"

namespace brivane::testing {

enum class StandIn {
  office,         // sets profiles up and runs as the office does
  never_answers,  // sets profiles up, then never answers as an office
  never_sets_up,  // hangs from the first profile set-up on
  // The first office run proper is killed as soon as a document is staged for it (a file appears
  // in its private folder's staging folder), as a document that brings the office down; the
  // others run as the office does.
  first_office_dies_loading,
};

// Writes the stand-in at path (in an existing folder) and answers path.
inline std::string write_office_stand_in(const std::string& path, const std::string& log,
                                         StandIn behaviour) {
  const std::string launcher = OfficeSettings::default_executable();
  // As the office's sessions do, the office proper is run rather than its launcher.
  const auto program = std::filesystem::canonical(launcher).parent_path() / "soffice.bin";
  const std::string hang = "while :; do sleep 1; done";
  const std::string set_up =
      behaviour == StandIn::never_sets_up ? hang : "exec '" + launcher + "' \"$@\"";
  const std::string office = "exec '" + program.string() + "' \"$@\"";
  // The profile's folder is the UserInstallation's; the staging folder lies beside it.
  const std::string dies_loading =
      "if [ \"$(grep -cv -e --version -e --terminate_after_init '" + log + "')\" != 1 ]; then " +
      office +
      "; fi\n"
      "  profile=$(printf '%s\\n' \"$@\" | sed -n 's|^-env:UserInstallation=file://||p')\n"
      "  '" +
      program.string() +
      "' \"$@\" & pid=$!\n"
      "  while kill -0 $pid 2>/dev/null; do\n"
      "    if [ -n \"$(ls -A \"${profile%/profile}/staging\" 2>/dev/null)\" ]; then kill -9 $pid; "
      "break; fi\n"
      "    sleep 0.05\n"
      "  done\n"
      "  wait $pid";
  const std::string run = behaviour == StandIn::office                      ? office
                          : behaviour == StandIn::first_office_dies_loading ? dies_loading
                                                                            : hang;
  std::ofstream(path) << "#!/bin/sh\n"
                      << "echo \"$*\" >> '" << log << "'\n"
                      << "case \"$*\" in\n"
                      << "  *--version*|*--terminate_after_init*) " << set_up << " ;;\n"
                      << "  *) " << run << " ;;\n"
                      << "esac\n";
  std::filesystem::permissions(path, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add);
  return path;
}

// How many starts the stand-in's log holds whose arguments contain text.
inline std::size_t starts_with_argument(const std::string& log, const std::string& text) {
  std::istringstream lines(read_file(log));
  std::size_t count = 0;
  for (std::string line; std::getline(lines, line);) {
    if (line.find(text) != std::string::npos) ++count;
  }
  return count;
}

}  // namespace brivane::testing
