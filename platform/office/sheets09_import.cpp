#include "platform/office/sheets09_import.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "platform/iwork/iwork_package.h"
#include "platform/iwork/numbers09_reader.h"
#include "platform/office/off_calling_thread.h"
#include "platform/runtime/debug_log.h"
#include "platform/runtime/error.h"

namespace brivane {

namespace {

std::string in_quotes(const std::string& path) {
  return "\"" + path + "\"";
}

// Our reading of the document's sheets; none for a document of another generation or one whose
// XML part cannot be read (the import, which read it, is then kept as it is).
std::optional<Numbers09Document> read_sheets(OfficeEnvironment& environment,
                                             const std::string& path) {
  // A large part takes a while to read: the window keeps answering meanwhile.
  return off_calling_thread(environment, OfficeActivity::reading,
                            [&]() -> std::optional<Numbers09Document> {
                              try {
                                const IworkPackage package(path);
                                if (package.xml_part().empty()) return std::nullopt;
                                return Numbers09Reader::read(package);
                              } catch (const Error& problem) {
                                debug_log(in_quotes(path) +
                                          ": its sheets cannot be read, so the import keeps a "
                                          "sheet per table (" +
                                          problem.what() + ")");
                                return std::nullopt;
                              }
                            });
}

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
      for (const auto& format : table.formats) {
        if (format.unknown.empty()) continue;
        std::string cells;
        for (std::size_t i = 0; i < format.cells.size() && i < named; ++i) {
          cells += (i == 0 ? " " : ", ") + cell_name(format.cells[i]);
        }
        if (format.cells.size() > named) {
          cells += " and " + std::to_string(format.cells.size() - named) + " more";
        }
        debug_log(in_quotes(path) + ": sheet " + in_quotes(sheet.name) + ", table " +
                  in_quotes(table.name) + cells +
                  ": the number format is unknown to our reading (" + format.unknown +
                  "), so the import's is kept");
      }
    }
  }
}

}  // namespace

std::unique_ptr<OfficeDocument> Sheets09Import::arrange(
    OfficeEnvironment& environment, OfficeSession& office, std::unique_ptr<OfficeDocument> document,
    const std::string& path, const std::function<std::unique_ptr<OfficeDocument>()>& reload,
    std::chrono::milliseconds limit) {
  const auto sheets = read_sheets(environment, path);
  if (!document || !sheets) return document;
  bool matches = false;
  try {
    matches = office.import_matches_sheets09(*document, *sheets, limit);
  } catch (const OfficeFailure& failure) {
    if (failure.kind() != OfficeFailure::Kind::refused) throw;
    debug_log(in_quotes(path) +
              ": the import's sheets could not be compared with the document's (" + failure.what() +
              "), so it keeps a sheet per table");
    return document;
  }
  if (!matches) {
    debug_log(in_quotes(path) +
              ": the import's sheets do not stand for the document's sheets beyond doubt, so it "
              "keeps a sheet per table");
    return document;
  }
  try {
    office.arrange_sheets09(*document, *sheets, limit);
    log_unknown_formats(path, *sheets);
    return document;
  } catch (const OfficeFailure& failure) {
    if (failure.kind() != OfficeFailure::Kind::refused) throw;
    debug_log(in_quotes(path) + ": the import could not be arranged into the document's sheets (" +
              failure.what() + "), so it is loaded again and keeps a sheet per table");
  }
  // Half arranged: the import as it came is what is kept.
  office.close(std::move(document));
  return reload();
}

}  // namespace brivane
