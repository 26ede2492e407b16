/*
 * Holds a column's title, width, minimum width and visibility; those setters store first and then
 * call changed(), so the table reads the new state.
 */
#include "platform/ui/table_column.h"

#include <algorithm>

#include "platform/ui/outline_view.h"

namespace brivane {

const SelectorTable& TableColumn::class_selectors() {
  static const SelectorTable table(&Object::class_selectors(),
                                   {{"identifier", action(&TableColumn::identifier)},
                                    {"title", action(&TableColumn::title)},
                                    {"width", action(&TableColumn::width)},
                                    {"min_width", action(&TableColumn::min_width)}});
  return table;
}

TableColumn::TableColumn(std::string identifier) : identifier_(std::move(identifier)) {}

void TableColumn::set_title(const Value& title) {
  title_ = title;
  changed();
}

void TableColumn::set_width(double width) {
  // A width below the minimum is raised to it: with a minimum of 10, asking for 4 stores 10.
  width_ = std::max(width, min_width_);
  changed();
}

void TableColumn::set_min_width(double width) {
  min_width_ = std::max(0.0, width);
  // Runs after the new minimum is stored, so that width_ never stays below min_width_.
  width_ = std::max(width_, min_width_);
  changed();
}

void TableColumn::set_hidden(bool flag) {
  hidden_ = flag;
  changed();
}

void TableColumn::changed() {
  if (table_view_) table_view_->column_did_change(*this);
}

}  // namespace brivane
