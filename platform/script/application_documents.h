#pragma once
// ApplicationDocuments: one application of a run, by the text its script's "tell application"
// names it with, and how many documents that script opens.

#include <cstddef>
#include <string>

namespace brivane {

struct ApplicationDocuments {
  std::string application;
  std::size_t documents = 0;
  bool operator==(const ApplicationDocuments&) const = default;
};

}  // namespace brivane
