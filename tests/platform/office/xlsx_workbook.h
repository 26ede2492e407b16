#pragma once
// A converted workbook (xlsx) as the tests read it back: each sheet's cells, with what kind of
// value each holds, its merged ranges, and the number format code of each cell style.

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace brivane::testing {

using Place = std::pair<std::uint32_t, std::uint32_t>;  // row, column from 0

struct Found {
  enum class Kind { number, text, boolean, error, formula };
  Kind kind = Kind::number;
  double number = 0;
  std::string text;     // text, error value or formula
  std::string written;  // the cell's value as the workbook writes it (a shared string resolved)
  std::size_t style = 0;
};

struct WorkSheet {
  std::map<Place, Found> cells;  // cells that hold something; blank text is left out
  std::set<std::string> merges;  // as written ("J2:K2")
};

struct Workbook {
  std::vector<std::pair<std::string, WorkSheet>> sheets;  // in order, by name
  std::vector<std::string> style_formats;                 // number format code per cell style
};

// Throws std::runtime_error for a workbook that cannot be read.
Workbook read_workbook(const std::string& path);
// "AB12" -> row 11, column 27; nothing for anything else.
std::optional<Place> parse_reference(const std::string& reference);
std::string reference(const Place& place);

}  // namespace brivane::testing
