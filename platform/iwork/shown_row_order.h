#pragma once
// ShownRowOrder: where each stored row of a Numbers table stands as Numbers shows it. A table
// whose rows are grouped into categories shows them group by group, each group under a heading,
// in an order the rows are not stored in: the table's category order lists the identifiers of
// its rows and of its headings as they are shown, and the table's own identifier map says which
// stored row each row identifier stands for. A heading stands for no row and holds no cell of
// the table, so the rows alone take the places, in the order shown. A table that is not grouped
// is shown as it is stored.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/iwork/iwa_stream.h"
#include "platform/iwork/iwork_archives.pb.h"

namespace brivane {

class ShownRowOrder {
 public:
  // The object a reference leads to when it has the given type; nullptr otherwise. It throws
  // where a missing object may have been in a stream that could not be read.
  using Find = std::function<const IwaObject*(const iwork::Reference&, std::uint32_t type)>;
  // A grouped table of more rows is refused (unsupported) rather than put in order.
  static constexpr std::size_t row_limit = 5'000'000;

  // The stored order.
  ShownRowOrder() = default;

  // The order of a table of the given rows. Where the order is missing, does not give every row
  // a place, or contradicts itself (names a row twice, or a place outside its own lists), the
  // stored order stands: the rows are all there, only not as shown (the debug log says why when
  // the order contradicts itself). Throws IworkError: unsupported past row_limit. stop is called
  // every few thousand identifiers.
  static ShownRowOrder of_table(const iwork::TableInfo& info, const iwork::TableModel& model,
                                std::uint32_t rows, const Find& find,
                                const std::function<void()>& stop);

  bool is_stored() const { return shown_.empty(); }
  // The shown place of a row of the table.
  std::uint32_t operator()(std::uint32_t stored) const {
    return shown_.empty() ? stored : shown_[stored];
  }
  // Whether the rows from first on, count of them, are shown one after another in their order.
  bool keeps_together(std::uint32_t first, std::uint32_t count) const;

 private:
  std::vector<std::uint32_t> shown_;  // by stored row
};

}  // namespace brivane
