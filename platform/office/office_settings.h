#pragma once
// OfficeSettings: which office serves the scripts and the limits it runs under.

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/office/process/office_deadlines.h"

namespace brivane {

struct OfficeSettings {
  // The program started for applications named by family ("Pages.app", "Microsoft Word", …).
  std::string executable = default_executable();
  OfficeDeadlines deadlines;
  // A fresh office takes over after this many documents, or once the office's memory passes
  // memory_limit, so a long run does not wear one office down. An office that passes
  // memory_limit while it works on a call is stopped, as one that does not answer in time.
  std::size_t documents_per_office = 200;
  std::uint64_t memory_limit = std::uint64_t{1536} << 20;
  // Where the profile template is kept; empty: $XDG_CACHE_HOME/brivane (or ~/.cache/brivane).
  std::string cache_folder;
  // Where each office gets its private folder; empty: $TMPDIR (or /tmp).
  std::string temp_folder;
  // How many offices share out the documents of one tell block; 1: one office does them all.
  std::size_t offices = 1;

  static std::string default_executable();
  // How many offices a run on this machine may use: about half the cores it may run on, no more
  // than its available memory holds at about 600 MB an office, at least one; at_most, when not
  // 0, caps it.
  static std::size_t offices_for_machine(std::size_t at_most = 0);
  std::string resolved_cache_folder() const;
  std::string resolved_temp_folder() const;
};

}  // namespace brivane
