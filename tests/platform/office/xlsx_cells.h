#pragma once
// What the office's outputs hold, read back for the tests: each sheet of a workbook with its
// cells' values, error values and number formats, and its merged ranges; the text of a PDF.

#include <map>
#include <string>
#include <vector>

namespace brivane::testing {

struct SheetCell {
  std::string value;   // as written; shared strings resolved; an error as its text ("#REF!")
  std::string format;  // the number format's code as the workbook writes it, without quotes,
                       // escapes and locale; empty: standard
  bool is_error = false;
};

// One sheet of a workbook (1 for the first), by reference ("B3"): the cells that hold a value.
std::map<std::string, SheetCell> sheet_cells(const std::string& xlsx, int sheet);
// The values alone.
std::map<std::string, std::string> sheet_values(const std::string& xlsx, int sheet);
// The sheet's merged ranges ("J2:K2"), in the workbook's order.
std::vector<std::string> merged_ranges(const std::string& xlsx, int sheet);
// The workbook's sheet names, in order.
std::vector<std::string> sheet_names(const std::string& xlsx);
// A PDF's text as pdftotext reads it; empty when it cannot.
std::string pdf_text(const std::string& pdf);

}  // namespace brivane::testing
