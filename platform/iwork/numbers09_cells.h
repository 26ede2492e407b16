#pragma once
// Numbers09Cells: the cells of a Numbers '09 table as its XML part lists them (sf:datasource),
// one element a cell, row by row. A cell stands in the column after the one before it (the first
// of the next row after the table's last column) unless its sf:ct says how far from that one it
// stands: rows times 256 plus columns, the columns from -128 to 127 (255: the next row, one
// column to the left; 510: two rows down, two columns to the left). The first cell stands at the
// top left, or as far from it as its sf:ct says. Of each cell that holds a number, a date or a
// duration, what its number format depends on (see numbers09_formats.h): the kind of its value (a
// formula's is its result's, a pop-up menu's its chosen item's), the value, its cell style (sf:s)
// and its computed format (sf:cf, or sf:cf-ref naming one).

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class QXmlStreamReader;

namespace brivane {

class Numbers09Cells {
 public:
  struct Cell {
    enum class Kind { number, date, duration, other };
    Kind kind = Kind::other;
    double value = 0;
    std::string style;
    // Its own computed format by its index in Numbers09Formats, or by the identifier it names.
    std::optional<std::size_t> computed;
    std::string computed_reference;
    // Row and column; none where it stands outside the table's grid, or where the list cannot
    // be followed to it.
    std::optional<std::pair<std::uint32_t, std::uint32_t>> place;
  };

  // The cells of the datasource element at depth, in a grid of rows and columns.
  Numbers09Cells(int depth, std::uint32_t rows, std::uint32_t columns);

  // Each element inside the datasource, at its start and at its end. computed_count: how many
  // computed formats Numbers09Formats holds, the one that starts here (an sf:cf) included.
  void start(const QXmlStreamReader& xml, int depth, std::size_t computed_count);
  void end(int depth);

  // The cells that hold a number, a date or a duration, in the list's order; taken away, once the
  // datasource has ended.
  std::vector<Cell> take() { return std::move(cells_); }

  // The rows and columns the listed cells reach from the top left, within the grid: what the
  // table holds, whatever larger size it declares.
  std::uint32_t rows_reached() const { return static_cast<std::uint32_t>(rows_reached_); }
  std::uint32_t columns_reached() const { return static_cast<std::uint32_t>(columns_reached_); }
  // Whether any listed cell holds something (an empty cell, sf:g, holds nothing).
  bool holds_content() const { return holds_content_; }

 private:
  void start_cell(const QXmlStreamReader& xml);
  void move(const QXmlStreamReader& xml);

  int depth_;
  std::int64_t rows_;
  std::int64_t columns_;
  // Where the last cell stands; lost once a step cannot be read.
  std::int64_t row_ = 0;
  std::int64_t column_ = -1;
  bool is_first_ = true;
  bool is_lost_ = false;
  std::int64_t rows_reached_ = 0;
  std::int64_t columns_reached_ = 0;
  bool holds_content_ = false;
  // The cell being read, from the depth of its element; its formula's result, from the depth of
  // sf:r; a pop-up menu's items, from the depth of sf:menu-choices, by their identifiers.
  Cell cell_;
  int cell_depth_ = 0;
  int result_depth_ = 0;
  int choices_depth_ = 0;
  std::vector<std::pair<std::string, Cell>> choices_;
  std::vector<Cell> cells_;
};

}  // namespace brivane
