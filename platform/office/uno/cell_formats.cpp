#include "platform/office/uno/cell_formats.h"

#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/sheet/XSheetCellRangeContainer.hpp>
#include <com/sun/star/util/MalformedNumberFormatException.hpp>
#include <com/sun/star/util/XNumberFormatsSupplier.hpp>

#include "platform/office/uno/uno_text.h"

namespace css = com::sun::star;
using css::uno::Any;
using css::uno::Reference;
using css::uno::Sequence;
using css::uno::UNO_QUERY_THROW;

namespace brivane {

namespace {

// The office keeps a column's formats as a list of runs: a format set over cells between runs
// it already holds moves every run below them. Formats are therefore set a band of rows at a
// time, top to bottom, so that such a move stays within the band and the time grows with the
// cells, not with their square; a band's cells of one format still go in one call. One call
// holds the cells of one sheet only: the office sets a format over ranges of several sheets as
// one area on each of those sheets, so that each sheet's cells would take the others' formats.
constexpr sal_Int32 rows_per_format_band = 1024;

}  // namespace

CellFormats::CellFormats(const Reference<css::lang::XComponent>& document)
    : factory_(document, UNO_QUERY_THROW),
      formats_(Reference<css::util::XNumberFormatsSupplier>(document, UNO_QUERY_THROW)
                   ->getNumberFormats()) {
  locale_.Language = "en";
  locale_.Country = "US";
}

std::optional<sal_Int32> CellFormats::key(const std::string& code) {
  const auto found = keys_.find(code);
  if (found != keys_.end()) return found->second;
  std::optional<sal_Int32> key;
  try {
    auto number = formats_->queryKey(text(code), locale_, false);
    if (number < 0) number = formats_->addNew(text(code), locale_);
    if (number >= 0) key = number;
  } catch (const css::util::MalformedNumberFormatException&) {
  }
  keys_.emplace(code, key);
  return key;
}

void CellFormats::add(sal_Int16 sheet, sal_Int32 row, sal_Int32 column, sal_Int32 key) {
  const Place place{sheet, row / rows_per_format_band, key};
  auto& ranges = ranges_[place];
  const auto open = open_runs_.find({sheet, column});
  if (open != open_runs_.end() && open->second.first == place &&
      ranges[open->second.second].EndRow + 1 == row) {
    ranges[open->second.second].EndRow = row;
    return;
  }
  ranges.push_back({sheet, column, row, column, row});
  open_runs_[{sheet, column}] = {place, ranges.size() - 1};
}

void CellFormats::set() {
  for (const auto& [place, ranges] : ranges_) {
    const Reference<css::sheet::XSheetCellRangeContainer> container(
        factory_->createInstance("com.sun.star.sheet.SheetCellRanges"), UNO_QUERY_THROW);
    container->addRangeAddresses(Sequence<css::table::CellRangeAddress>(
                                     ranges.data(), static_cast<sal_Int32>(ranges.size())),
                                 false);
    Reference<css::beans::XPropertySet>(container, UNO_QUERY_THROW)
        ->setPropertyValue("NumberFormat", Any(std::get<2>(place)));
  }
  ranges_.clear();
  open_runs_.clear();
}

}  // namespace brivane
