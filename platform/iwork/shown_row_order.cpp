#include "platform/iwork/shown_row_order.h"

#include <algorithm>
#include <limits>
#include <string>
#include <utility>

#include "platform/iwork/archived_message.h"
#include "platform/iwork/iwork_error.h"
#include "platform/iwork/object_types.h"
#include "platform/runtime/debug_log.h"

namespace brivane {

namespace {

constexpr std::size_t identifiers_between_stop_checks = 4096;
constexpr std::uint32_t no_place = std::numeric_limits<std::uint32_t>::max();

using Identifier = std::pair<std::uint64_t, std::uint64_t>;

Identifier identifier_of(const iwork::Uuid& uuid) {
  return {uuid.upper(), uuid.lower()};
}

// The category owner's first grouping decides; newer documents keep it in an object of its own
// beside an older copy in the model, and that object is the one Numbers keeps current.
bool is_grouped(const iwork::TableModel& model, const ShownRowOrder::Find& find) {
  if (model.has_category_owner_reference()) {
    iwork::CategoryOwnerReference owner;
    iwork::GroupBy group_by;
    return parse(find(model.category_owner_reference(), object_types::category_owner_reference),
                 owner) &&
           owner.group_by_size() > 0 &&
           parse(find(owner.group_by(0), object_types::group_by), group_by) &&
           group_by.is_enabled();
  }
  const auto& owner = model.category_owner();
  return owner.group_by_size() > 0 && owner.group_by(0).is_enabled();
}

// An order that contradicts itself places no row: every value is still there, in the order the
// rows are stored, which is better than none.
ShownRowOrder stored_order(const std::string& why) {
  debug_log(
      "a table grouped into categories keeps its rows in the order they are stored: the "
      "order it shows them in " +
      why);
  return {};
}

}  // namespace

ShownRowOrder ShownRowOrder::of_table(const iwork::TableInfo& info, const iwork::TableModel& model,
                                      std::uint32_t rows, const Find& find,
                                      const std::function<void()>& stop) {
  if (!info.has_category_order() || !model.has_base_column_row_uids() || !is_grouped(model, find)) {
    return {};
  }
  iwork::CategoryOrder order;
  iwork::ColumnRowUidMap shown;
  iwork::ColumnRowUidMap base;
  if (!parse(find(info.category_order(), object_types::category_order), order) ||
      !parse(find(order.uid_map(), object_types::column_row_uid_map), shown) ||
      !parse(find(model.base_column_row_uids(), object_types::column_row_uid_map), base)) {
    return {};
  }
  // A row without an identifier can have no place.
  if (static_cast<std::size_t>(base.sorted_row_uids_size()) != rows) return {};
  if (rows > row_limit) {
    throw IworkError::unsupported("a table grouped into categories has more than " +
                                  std::to_string(row_limit) + " rows");
  }
  if (base.row_index_for_uid_size() != base.sorted_row_uids_size()) {
    return stored_order("gives some rows no stored place");
  }
  std::size_t checked = 0;
  const auto check_stop = [&] {
    if (stop && ++checked % identifiers_between_stop_checks == 0) stop();
  };
  // The stored row of each row identifier, sorted by identifier to be looked up.
  std::vector<std::pair<Identifier, std::uint32_t>> stored;
  stored.reserve(rows);
  for (int i = 0; i < base.sorted_row_uids_size(); ++i) {
    check_stop();
    if (base.row_index_for_uid(i) >= rows) return stored_order("names a row past the table");
    stored.emplace_back(identifier_of(base.sorted_row_uids(i)), base.row_index_for_uid(i));
  }
  std::sort(stored.begin(), stored.end());
  if (stop) stop();
  ShownRowOrder order_of_rows;
  order_of_rows.shown_.assign(rows, no_place);
  std::uint32_t next = 0;
  for (const auto at : shown.row_uid_for_index()) {
    check_stop();
    if (at >= static_cast<std::uint32_t>(shown.sorted_row_uids_size())) {
      return stored_order("points past its own list");
    }
    const auto identifier = identifier_of(shown.sorted_row_uids(static_cast<int>(at)));
    const auto found = std::lower_bound(
        stored.begin(), stored.end(), identifier,
        [](const auto& entry, const Identifier& key) { return entry.first < key; });
    // A heading.
    if (found == stored.end() || found->first != identifier) continue;
    auto& place = order_of_rows.shown_[found->second];
    if (place != no_place) return stored_order("names a row twice");
    place = next++;
  }
  if (next != rows) return {};
  return order_of_rows;
}

bool ShownRowOrder::keeps_together(std::uint32_t first, std::uint32_t count) const {
  if (shown_.empty()) return true;
  for (std::uint32_t i = 1; i < count; ++i) {
    if ((*this)(first + i) != (*this)(first) + i) return false;
  }
  return true;
}

}  // namespace brivane
