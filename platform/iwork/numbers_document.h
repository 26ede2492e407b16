#pragma once
// The tables of a Numbers document as plain values, read by NumbersReader: sheets in their
// order, each sheet's tables in order, and the cells that hold a value. Nothing here knows
// where it came from or where it goes.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace brivane {

struct NumbersCell {
  enum class Kind { number, currency, percent, text, boolean, date, duration, error };
  std::uint32_t row = 0;
  std::uint32_t column = 0;
  Kind kind = Kind::number;
  // Numbers, currency and percentages as they are (0.25 for 25 %), booleans as 1 or 0, dates
  // as seconds from 2001-01-01 00:00 UTC, durations as seconds.
  double number = 0;
  // Text cells' text; for an error cell the error as the document shows it ("#REF!", "#DIV/0!"),
  // empty where the file does not say which: any error stands for it.
  std::string text;
  // How the document shows the value, as a spreadsheet format code in en-US notation that
  // LibreOffice and Excel both read ("[$£-809]#,##0.00", "0.##############%", "# #/#",
  // "D MMM YYYY", "[H]\"h\" MM\"m\""), made in one place (number_format.h); empty where the
  // document gives none, and the cell's kind decides.
  std::string format_code;
};

struct NumbersMerge {
  std::uint32_t row = 0;
  std::uint32_t column = 0;
  std::uint32_t rows = 1;
  std::uint32_t columns = 1;
};

struct NumbersTable {
  std::string name;
  // As the table declares them; cells lie inside, in rows as Numbers shows them.
  std::uint32_t rows = 0;
  std::uint32_t columns = 0;
  std::vector<NumbersCell> cells;  // by row, then column
  std::vector<NumbersMerge> merges;
};

struct NumbersSheet {
  std::string name;
  std::vector<NumbersTable> tables;
};

struct NumbersDocument {
  std::vector<NumbersSheet> sheets;
  // True when the file itself shows that LibreOffice's own import cannot read its tables, so
  // that only this reading holds them.
  bool needs_own_reading = false;
  // What was passed over, and where: "sheet 1, table 2, row 5, column 3: a cell of kind 12".
  // Only the first skipped_note_limit places are kept; skipped_count counts them all.
  static constexpr std::size_t skipped_note_limit = 100;
  std::vector<std::string> skipped;
  std::size_t skipped_count = 0;
  // Text cells whose text the document does not hold, read as the empty text they show: no value
  // is lost, but the places are worth telling. Kept as the skipped places are.
  std::vector<std::string> empty_texts;
  std::size_t empty_texts_count = 0;

  std::size_t filled_cells() const {
    std::size_t count = 0;
    for (const auto& sheet : sheets) {
      for (const auto& table : sheet.tables) count += table.cells.size();
    }
    return count;
  }
};

}  // namespace brivane
