#pragma once
// The benchmarks' documents: the sample set's iWork and Office files, taken in name order and
// round again until there are enough, each copied under a numbered name.

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace brivane::bench {

// Copies count documents from the samples folder into folder as "<i>-<name>"; answers their paths.
inline std::vector<std::string> copy_sample_documents(const std::filesystem::path& samples,
                                                      const std::filesystem::path& folder,
                                                      int count) {
  namespace fs = std::filesystem;
  std::vector<std::string> found;
  for (const auto* kind : {"iwork", "office"}) {
    for (const auto& entry : fs::directory_iterator(samples / kind)) {
      if (entry.is_regular_file()) found.push_back(entry.path().string());
    }
  }
  std::sort(found.begin(), found.end());
  fs::create_directories(folder);
  std::vector<std::string> documents;
  for (int i = 0; i < count; ++i) {
    const auto& sample = found[static_cast<std::size_t>(i) % found.size()];
    const auto target = folder / (std::to_string(i) + "-" + fs::path(sample).filename().string());
    fs::copy_file(sample, target);
    documents.push_back(target.string());
  }
  return documents;
}

}  // namespace brivane::bench
