#pragma once
// OfficeDeadlines: how long the office may take for each kind of call before it is taken for
// hung and stopped. Calls on a document get a base time plus a time per megabyte of the source.

#include <chrono>
#include <cstdint>

namespace brivane {

struct OfficeDeadlines {
  using milliseconds = std::chrono::milliseconds;

  milliseconds start{60000};          // from launch until the office answers
  milliseconds document_base{60000};  // detecting, loading or storing one document
  milliseconds document_per_megabyte{20000};
  milliseconds close{30000};
  milliseconds quit_grace{10000};  // after asking it to quit, before SIGTERM
  milliseconds term_grace{3000};   // after SIGTERM, before SIGKILL

  milliseconds for_document(std::uintmax_t bytes) const {
    return document_base + document_per_megabyte * static_cast<std::int64_t>(bytes >> 20);
  }
};

}  // namespace brivane
