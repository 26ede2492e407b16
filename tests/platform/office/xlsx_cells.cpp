/*
 * Flattens what read_workbook returns into maps and lists that a test can compare directly, and
 * fetches a PDF's text through pdftotext. The workbook functions read the file anew on each call
 * and keep nothing between calls. sheet_values goes through sheet_cells, so both leave out the
 * same cells.
 */
#include "xlsx_cells.h"

#include <cstdio>

#include "xlsx_workbook.h"

namespace brivane::testing {

namespace {

// A style's number format code as the tests compare it: without quotes and escapes, without
// the locale the workbook writes in front of each code, and empty for the standard format.
std::string plain_format(const std::string& written) {
  std::string code;
  for (const char c : written) {
    if (c != '\\' && c != '"') code += c;
  }
  // The locale has to go before the comparison with the standard format: "[$-409]General" becomes
  // "General" and so ends as the empty string.
  if (code.rfind("[$-409]", 0) == 0) code.erase(0, 7);
  return code == "General" ? std::string() : code;
}

// Returns a reference into the book, so callers keep the book in a variable of their own. Sheet 1
// is index 0; at() throws std::out_of_range for 0 or for a number past the last sheet.
const WorkSheet& sheet_of(const Workbook& book, int sheet) {
  return book.sheets.at(static_cast<std::size_t>(sheet - 1)).second;
}

}  // namespace

std::map<std::string, SheetCell> sheet_cells(const std::string& xlsx, int sheet) {
  const auto book = read_workbook(xlsx);
  std::map<std::string, SheetCell> cells;
  for (const auto& [place, found] : sheet_of(book, sheet).cells) {
    if (found.kind == Found::Kind::formula) continue;  // no value written
    const auto format =
        found.style < book.style_formats.size() ? book.style_formats[found.style] : std::string();
    // The map sorts its keys as text, so "A10" comes before "A2".
    cells[reference(place)] = {found.written, plain_format(format),
                               found.kind == Found::Kind::error};
  }
  return cells;
}

std::map<std::string, std::string> sheet_values(const std::string& xlsx, int sheet) {
  std::map<std::string, std::string> values;
  for (const auto& [ref, cell] : sheet_cells(xlsx, sheet)) values[ref] = cell.value;
  return values;
}

std::vector<std::string> merged_ranges(const std::string& xlsx, int sheet) {
  const auto book = read_workbook(xlsx);
  // The merges come from a set: each range once, sorted as text.
  const auto& merges = sheet_of(book, sheet).merges;
  return {merges.begin(), merges.end()};
}

std::vector<std::string> sheet_names(const std::string& xlsx) {
  std::vector<std::string> names;
  for (const auto& [name, sheet] : read_workbook(xlsx).sheets) names.push_back(name);
  return names;
}

std::string pdf_text(const std::string& pdf) {
  const auto command = "pdftotext -q '" + pdf + "' -";
  std::string text;
  if (FILE* out = popen(command.c_str(), "r")) {
    char buffer[4096];
    while (const auto n = fread(buffer, 1, sizeof buffer, out)) text.append(buffer, n);
    pclose(out);
  }
  return text;
}

}  // namespace brivane::testing
