#include "platform/office/uno/document_content.h"

#include <com/sun/star/container/XIndexAccess.hpp>
#include <com/sun/star/container/XNameAccess.hpp>
#include <com/sun/star/drawing/XDrawPageSupplier.hpp>
#include <com/sun/star/drawing/XDrawPagesSupplier.hpp>
#include <com/sun/star/sheet/CellFlags.hpp>
#include <com/sun/star/sheet/XCellRangesQuery.hpp>
#include <com/sun/star/sheet/XSheetCellRanges.hpp>
#include <com/sun/star/sheet/XSpreadsheetDocument.hpp>
#include <com/sun/star/table/CellRangeAddress.hpp>
#include <com/sun/star/text/XTextDocument.hpp>
#include <com/sun/star/text/XTextTablesSupplier.hpp>

#include "platform/iwork/visible_text.h"

namespace css = com::sun::star;
using css::uno::Reference;
using css::uno::UNO_QUERY;

namespace brivane {

namespace {

constexpr auto filled = css::sheet::CellFlags::VALUE | css::sheet::CellFlags::DATETIME |
                        css::sheet::CellFlags::STRING | css::sheet::CellFlags::FORMULA;

// Calls visit with each sheet's filled ranges until it returns true.
template <class Visit>
bool any_sheet(const Reference<css::lang::XComponent>& document, Visit visit) {
  Reference<css::sheet::XSpreadsheetDocument> spreadsheet(document, UNO_QUERY);
  if (!spreadsheet.is()) return false;
  Reference<css::container::XIndexAccess> sheets(spreadsheet->getSheets(), UNO_QUERY);
  if (!sheets.is()) return false;
  for (sal_Int32 i = 0; i < sheets->getCount(); ++i) {
    Reference<css::sheet::XCellRangesQuery> sheet(sheets->getByIndex(i), UNO_QUERY);
    if (sheet.is() && visit(sheet->queryContentCells(filled))) return true;
  }
  return false;
}

bool spreadsheet_shows_content(const Reference<css::lang::XComponent>& document) {
  return any_sheet(document, [](const auto& ranges) { return ranges->getCount() > 0; });
}

bool text_shows_content(const Reference<css::lang::XComponent>& document) {
  // Objects first: counting them is cheaper than reading the text. A text document has one
  // drawing page, which only this interface hands out; the office marks it deprecated without
  // a successor for documents of one page.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
  if (Reference<css::drawing::XDrawPageSupplier> page{document, UNO_QUERY};
      page.is() && page->getDrawPage()->getCount() > 0) {
    return true;
  }
#pragma GCC diagnostic pop
  if (Reference<css::text::XTextTablesSupplier> tables{document, UNO_QUERY};
      tables.is() && tables->getTextTables()->hasElements()) {
    return true;
  }
  Reference<css::text::XTextDocument> text(document, UNO_QUERY);
  if (!text.is()) return false;
  const auto bytes = rtl::OUStringToOString(text->getText()->getString(), RTL_TEXTENCODING_UTF8);
  return has_visible_text(
      std::string_view(bytes.getStr(), static_cast<std::size_t>(bytes.getLength())));
}

bool presentation_shows_content(const Reference<css::lang::XComponent>& document) {
  Reference<css::drawing::XDrawPagesSupplier> pages(document, UNO_QUERY);
  if (!pages.is()) return false;
  const auto slides = pages->getDrawPages();
  for (sal_Int32 i = 0; i < slides->getCount(); ++i) {
    Reference<css::container::XIndexAccess> shapes(slides->getByIndex(i), UNO_QUERY);
    if (shapes.is() && shapes->getCount() > 0) return true;
  }
  return false;
}

}  // namespace

bool document_shows_content(const Reference<css::lang::XComponent>& document,
                            ApplicationFamily family) {
  switch (family) {
    case ApplicationFamily::spreadsheet:
      return spreadsheet_shows_content(document);
    case ApplicationFamily::word_processing:
      return text_shows_content(document);
    case ApplicationFamily::presentation:
      return presentation_shows_content(document);
  }
  return false;
}

std::size_t filled_cell_count(const Reference<css::lang::XComponent>& document) {
  std::size_t count = 0;
  any_sheet(document, [&](const auto& ranges) {
    for (const auto& r : ranges->getRangeAddresses()) {
      count += static_cast<std::size_t>(r.EndColumn - r.StartColumn + 1) *
               static_cast<std::size_t>(r.EndRow - r.StartRow + 1);
    }
    return false;
  });
  return count;
}

}  // namespace brivane
