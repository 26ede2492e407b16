#include "platform/office/export_format.h"

#include <strings.h>
#include <array>

namespace brivane {

namespace {

struct Row {
  ApplicationFamily family;
  const char* words;
  const char* filter;
};

constexpr auto W = ApplicationFamily::word_processing;
constexpr auto S = ApplicationFamily::spreadsheet;
constexpr auto P = ApplicationFamily::presentation;

constexpr std::array<Row, 6> rows{{
    {W, "Microsoft Word", "MS Word 2007 XML"},
    {W, "PDF", "writer_pdf_Export"},
    {S, "Microsoft Excel", "Calc MS Excel 2007 XML"},
    {S, "PDF", "calc_pdf_Export"},
    {P, "Microsoft PowerPoint", "Impress MS PowerPoint 2007 XML"},
    {P, "PDF", "impress_pdf_Export"},
}};

}  // namespace

std::optional<std::string> ExportFormat::filter_for(ApplicationFamily family,
                                                    const std::string& words) {
  for (const auto& row : rows) {
    if (row.family == family && strcasecmp(row.words, words.c_str()) == 0) {
      return std::string(row.filter);
    }
  }
  return std::nullopt;
}

bool ExportFormat::is_known(const std::string& words) {
  for (const auto& row : rows) {
    if (strcasecmp(row.words, words.c_str()) == 0) return true;
  }
  return false;
}

}  // namespace brivane
