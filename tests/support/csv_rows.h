#pragma once
// csv_rows: the fields of a simple CSV file (commas between fields, no quoting), row by row, as
// the sample documents' value lists are written.

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace brivane::testing {

inline std::vector<std::vector<std::string>> csv_rows(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::vector<std::string>> rows;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::vector<std::string> fields;
    std::stringstream split(line);
    for (std::string field; std::getline(split, field, ',');) fields.push_back(field);
    rows.push_back(fields);
  }
  return rows;
}

}  // namespace brivane::testing
