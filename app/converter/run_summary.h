#pragma once
// RunSummary: how a run went, in numbers the user can take in at a glance: documents converted
// or not, files copied or not, files skipped or left out. A document counts as converted only
// when every one of its outputs stands in the target folder after the run.

#include <cstddef>

namespace brivane {

struct RunSummary {
  std::size_t documents = 0;         // documents that had something to convert
  std::size_t documents_failed = 0;  // of those, documents with an output missing
  std::size_t copies = 0;            // files to copy unchanged
  std::size_t copies_failed = 0;
  std::size_t skipped = 0;         // aliases and files inside the target folder
  std::size_t left_out = 0;        // files that cannot be converted and were not to be copied
  std::size_t other_failures = 0;  // folders that could not be read

  bool is_troubled() const { return documents_failed + copies_failed + other_failures > 0; }
  bool wrote_nothing() const { return documents == documents_failed && copies == copies_failed; }
};

}  // namespace brivane
