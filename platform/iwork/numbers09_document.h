#pragma once
// The sheets of a Numbers '09 document as its XML part lays them out, read by Numbers09Reader:
// each sheet (a workspace) in order under its name, with its tables in the order the sheet keeps
// them, each with the rows and columns it declares, and how its cells show their values. The
// cells' values are not read: the office's import reads them; this is what its one sheet per
// table is arranged and formatted by.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace brivane {

struct Numbers09Cell {
  std::uint32_t row = 0;
  std::uint32_t column = 0;
  // As the document holds it (a date or a duration in seconds), for the tests and the log.
  double value = 0;
};

// Cells of a table that show their values alike: in a spreadsheet number format code (see
// number_format.h), or, where our reading cannot tell how Numbers shows them, in none (code
// empty), with why.
struct Numbers09Format {
  std::string code;
  std::string unknown;
  std::vector<Numbers09Cell> cells;
};

struct Numbers09Table {
  std::string name;
  // As the table declares them (its grid), but no more than it holds: its listed rows and
  // columns, and those its listed cells reach. 0 where the document does not say.
  std::uint32_t rows = 0;
  std::uint32_t columns = 0;
  // Of those, the header rows at the top, the footer rows at the bottom and the header columns
  // at the left: a formula's reference to a whole column or row of the table means its other
  // cells (its body).
  std::uint32_t header_rows = 0;
  std::uint32_t footer_rows = 0;
  std::uint32_t header_columns = 0;
  // The cells that hold a number, a date or a duration, by how they show it, in the order of
  // their first cells; shared by the tables that show one table model. Never null.
  std::shared_ptr<const std::vector<Numbers09Format>> formats =
      std::make_shared<const std::vector<Numbers09Format>>();
};

struct Numbers09Sheet {
  std::string name;
  std::vector<Numbers09Table> tables;
  // Whether the sheet holds anything besides its tables: charts, shapes, text boxes, pictures,
  // notes.
  bool has_drawings = false;
};

struct Numbers09Document {
  std::vector<Numbers09Sheet> sheets;
};

}  // namespace brivane
