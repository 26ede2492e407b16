#pragma once
// OfficeDeadlines: how long the office may take for each kind of call before it is taken for
// hung and stopped. A call on a document gets a fixed base time; past it, the call goes on only
// while the office keeps working (its CPU time rose during the last progress window), and never
// past the ceiling. A busy machine slows a working office but does not make it look hung; an
// office that waits on nothing is stopped at the base time.

#include <chrono>

namespace brivane {

struct OfficeDeadlines {
  using milliseconds = std::chrono::milliseconds;

  milliseconds start{60000};          // from launch until the office answers
  milliseconds document_base{60000};  // detecting, loading or storing one document
  milliseconds progress_window{10000};
  milliseconds document_ceiling{600000};
  milliseconds close{30000};
  milliseconds quit_grace{10000};  // after asking it to quit, before SIGTERM
  milliseconds term_grace{3000};   // after SIGTERM, before SIGKILL
};

}  // namespace brivane
