#include "platform/office/sheets09_import.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "platform/office/office_error_text.h"
#include "platform/runtime/debug_log.h"

namespace brivane {

namespace {

// "B3" for row 2, column 1 of a table.
std::string cell_name(const Numbers09Cell& cell) {
  std::string letters;
  for (auto column = std::uint64_t{cell.column} + 1; column > 0; column = (column - 1) / 26) {
    letters.insert(letters.begin(), static_cast<char>('A' + (column - 1) % 26));
  }
  return letters + std::to_string(std::uint64_t{cell.row} + 1);
}

// The cells whose number format our reading cannot tell keep the import's: which, and why.
void log_unknown_formats(const std::string& path, const Numbers09Document& sheets) {
  constexpr std::size_t named = 5;
  for (const auto& sheet : sheets.sheets) {
    for (const auto& table : sheet.tables) {
      for (const auto& format : *table.formats) {
        if (format.unknown.empty()) continue;
        std::string cells;
        for (std::size_t i = 0; i < format.cells.size() && i < named; ++i) {
          cells += (i == 0 ? " " : ", ") + cell_name(format.cells[i]);
        }
        if (format.cells.size() > named) {
          cells += " and " + std::to_string(format.cells.size() - named) + " more";
        }
        debug_log(OfficeErrorText::in_quotes(path) + ": sheet " +
                  OfficeErrorText::in_quotes(sheet.name) + ", table " +
                  OfficeErrorText::in_quotes(table.name) + cells +
                  ": the number format is unknown to our reading (" + format.unknown +
                  "), so the import's is kept");
      }
    }
  }
}

}  // namespace

Sheets09Import::Kept Sheets09Import::arrange(
    OfficeSession& office, std::unique_ptr<OfficeDocument> document, const std::string& path,
    const std::optional<Numbers09Document>& sheets,
    const std::function<std::unique_ptr<OfficeDocument>()>& reload,
    std::chrono::milliseconds limit) {
  if (!document || !sheets) return {std::move(document)};
  bool matches = false;
  try {
    matches = office.import_matches_sheets09(*document, *sheets, limit);
  } catch (const OfficeFailure& failure) {
    if (failure.kind() != OfficeFailure::Kind::refused) throw;
    debug_log(OfficeErrorText::in_quotes(path) +
              ": the import's sheets could not be compared with the document's (" + failure.what() +
              "), so it keeps a sheet per table");
    return {std::move(document)};
  }
  if (!matches) {
    debug_log(OfficeErrorText::in_quotes(path) +
              ": the import's sheets do not stand for the document's sheets beyond doubt, so it "
              "keeps a sheet per table");
    return {std::move(document)};
  }
  try {
    office.arrange_sheets09(*document, *sheets, limit);
    log_unknown_formats(path, *sheets);
    return {std::move(document), true};
  } catch (const OfficeFailure& failure) {
    if (failure.kind() != OfficeFailure::Kind::refused) throw;
    debug_log(OfficeErrorText::in_quotes(path) +
              ": the import could not be arranged into the document's sheets (" + failure.what() +
              "), so it is loaded again and keeps a sheet per table");
  }
  // Half arranged: the import as it came is what is kept.
  office.close(std::move(document));
  return {reload()};
}

}  // namespace brivane
