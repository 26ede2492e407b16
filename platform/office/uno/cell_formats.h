#pragma once
// CellFormats: number format codes given to a spreadsheet's cells, gathered first and then set
// with few calls: the cells of one code, sheet and band of rows in one call, as runs down each
// column. UNO types: for the office layer's own sources only.

#include <com/sun/star/lang/Locale.hpp>
#include <com/sun/star/lang/XComponent.hpp>
#include <com/sun/star/lang/XMultiServiceFactory.hpp>
#include <com/sun/star/table/CellRangeAddress.hpp>
#include <com/sun/star/util/XNumberFormats.hpp>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace brivane {

class CellFormats {
 public:
  explicit CellFormats(
      const com::sun::star::uno::Reference<com::sun::star::lang::XComponent>& document);

  // The office's key for a code (en-US notation), added when it lacks one; none when it refuses
  // the code.
  std::optional<sal_Int32> key(const std::string& code);
  // The cell takes the format of the key once set() is called. A column's cells given top to
  // bottom take the fewest ranges.
  void add(sal_Int16 sheet, sal_Int32 row, sal_Int32 column, sal_Int32 key);
  // Every cell added takes its format. Throws what the office's calls throw.
  void set();

 private:
  // The cells of each format, by sheet, band of rows and the format's key.
  using Place = std::tuple<sal_Int16, sal_Int32, sal_Int32>;

  com::sun::star::uno::Reference<com::sun::star::lang::XMultiServiceFactory> factory_;
  com::sun::star::uno::Reference<com::sun::star::util::XNumberFormats> formats_;
  com::sun::star::lang::Locale locale_;
  std::map<std::string, std::optional<sal_Int32>> keys_;
  std::map<Place, std::vector<com::sun::star::table::CellRangeAddress>> ranges_;
  // The run each column of each sheet ends with: its place and its index in ranges_[place].
  std::map<std::pair<sal_Int16, sal_Int32>, std::pair<Place, std::size_t>> open_runs_;
};

}  // namespace brivane
