#pragma once
// The benchmarks' timing: seconds since a moment, and the median of a few rounds.

#include <algorithm>
#include <chrono>
#include <vector>

namespace brivane::bench {

inline double seconds_since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

inline double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const auto n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}  // namespace brivane::bench
