/*
 * Sets up a three-column outline over a data source it owns and turns key presses, menu commands
 * and calls from outside into changes of that source. The data source does not reload the table,
 * so the methods here that alter the roots do it afterwards. Additions also go through
 * finish_adding, which posts the configuration change and counts what went in. When a cell is
 * needed, view_for_table_column asks the data source for the entry behind the item and takes the
 * cell from that entry.
 */
#include "app/views/file_table_view/qv_file_table_view.h"

#include <iostream>
#include <numeric>

#include "app/views/file_table_view/diagnostic_text.h"
#include "app/views/file_table_view/qv_file_data_object.h"
#include "platform/runtime/text_forms.h"
#include "platform/ui/menu_item.h"
#include "platform/ui/pasteboard.h"

namespace brivane {

const SelectorTable& QVFileTableView::class_selectors() {
  using Self = QVFileTableView;
  static const SelectorTable table(
      &OutlineView::class_selectors(),
      {{"data_source",
        [](Object& o, const Value&) {
          return Value::borrowed(&static_cast<Self&>(o).data_source());
        }},
       {"add_root_files:",
        [](Object& o, const Value& entries) {
          return Value(static_cast<std::int64_t>(static_cast<Self&>(o).add_root_files(entries)));
        }},
       {"clear_files", action(&Self::clear_files)},
       {"expand_all_items", action(&Self::expand_all_items)},
       {"copy:", action(&Self::copy)},
       {"select_all:", action(&Self::select_all)},
       {"validate_menu_item:", action(&Self::validate_menu_item)}});
  return table;
}

const std::vector<std::string>& QVFileTableView::data_categories() {
  // Each text is both the column's identifier and the key of its localized title. Changing
  // "Filename" also needs a change in min_width_of, in setup_header and in the data source's
  // column test.
  static const std::vector<std::string> categories{"Filename", "Type", "Size"};
  return categories;
}

double QVFileTableView::min_width_of(const std::string& identifier) {
  return identifier == "Filename" ? 250 : 100;
}

// The order matters: setup_header looks up the "Filename" column, so setup_data_categories runs
// before it, and reload_data comes last, when source, columns and delegate are in place.
QVFileTableView::QVFileTableView() : data_source_(std::make_unique<QVFileTableDataSource>()) {
  set_translates_autoresizing_mask_into_constraints(true);
  set_autoresizing_mask(autoresizing::height_sizable);
  set_allows_column_reordering(false);
  set_allows_column_resizing(true);
  set_allows_multiple_selection(true);
  set_allows_empty_selection(true);
  set_allows_column_selection(false);
  set_uses_alternating_row_background_colors(true);
  set_grid_color(Color::rgb(1.0 / 3, 1.0 / 3, 1.0 / 3));
  set_data_source(data_source_.get());
  setup_dnd();
  setup_data_categories();
  setup_header();
  set_accessibility_label(Value(loc_str("file_table_name")));
  set_delegate(this);
  reload_data();
}

QVFileTableView::~QVFileTableView() {
  // Cells belong to their entries; none stays placed in a table that is going away.
  set_delegate(nullptr);
  // The data_source_ member is destroyed before the base class part, so the base must let go of
  // the raw pointer here.
  set_data_source(nullptr);
}

void QVFileTableView::setup_data_categories() {
  for (const std::string& identifier : data_categories()) {
    auto column = std::make_shared<TableColumn>(identifier);
    column->set_editable(false);
    column->set_hidden(false);
    column->set_min_width(min_width_of(identifier));
    column->set_title(Value(loc_str(identifier)));
    add_table_column(std::move(column));
  }
}

void QVFileTableView::setup_header() {
  set_header_view(std::make_shared<TableHeaderView>());
  set_outline_table_column(table_column_with_identifier("Filename"));
  set_autoresizes_outline_column(true);
  set_floats_group_rows(true);
  set_row_size_style(RowSizeStyle::small);
}

std::size_t QVFileTableView::add_root_files(const Value& entries) {
  // The count comes from the list sizes, not from the failures answered: with two roots and three
  // paths of which one has gone, 4 - 2 gives 2.
  const std::size_t before = data_source_->data()->size();
  try {
    data_source_->add_root_files(entries);
  } catch (...) {
    reload_data();  // whatever went in is shown
    throw;
  }
  return finish_adding(before);
}

std::size_t QVFileTableView::add_root_files(const QList<QUrl>& urls) {
  const std::size_t before = data_source_->data()->size();
  data_source_->add_root_files(urls);
  return finish_adding(before);
}

std::size_t QVFileTableView::finish_adding(std::size_t roots_before) {
  reload_data();
  post_config_changed();
  const std::size_t now = data_source_->data()->size();
  // The size was read after the post, so a receiver may already have shortened the list. The
  // comparison keeps the unsigned subtraction from wrapping: 5 before and 3 now gives 0, not a
  // huge number.
  return now > roots_before ? now - roots_before : 0;
}

void QVFileTableView::clear_files() {
  data_source_->clear_files();
  reload_data();
}

void QVFileTableView::expand_all_items() {
  // A copy, so the loop stays valid should the root list change while items expand.
  const List roots = *data_source_->data();
  for (const Value& root : roots) expand_item(root, true);
}

void QVFileTableView::key_up(const KeyEvent& event) {
  if (event.key_code == key_code::delete_backward || event.key_code == key_code::forward_delete)
    delete_selected_rows();
}

void QVFileTableView::copy() {
  std::vector<std::string> paths;
  for (std::int64_t row : selected_row_indexes())
    if (auto* file = item_at_row(row).object_as<QVFileDataObject>()) paths.push_back(file->path());
  // With no path collected, the pasteboard keeps what it held.
  if (!paths.empty()) Pasteboard::write_file_paths(paths);
}

void QVFileTableView::select_all() {
  std::vector<std::int64_t> rows(static_cast<std::size_t>(number_of_rows()));
  std::iota(rows.begin(), rows.end(), 0);
  select_row_indexes(rows, false);
}

bool QVFileTableView::validate_menu_item(const Value& item) const {
  const std::string action = MenuItem::action_of(item);
  if (action == "copy:") return !selected_row_indexes().empty();
  if (action == "select_all:") return number_of_rows() > 0;
  return true;
}

void QVFileTableView::delete_selected_rows() {
  const std::vector<std::int64_t> rows = selected_row_indexes();
  // Every row keeps the entry it showed until all are deleted, so earlier deletions do not
  // shift later rows.
  std::vector<Value> entries;
  entries.reserve(rows.size());
  for (std::int64_t row : rows) entries.push_back(item_at_row(row));
  for (const Value& entry : entries) {
    try {
      // If a folder is deleted before a selected file inside it, the file is then found below no
      // root and its own deletion removes nothing.
      data_source_->delete_file(entry);
    } catch (const std::exception& error) {
      // The other rows are still deleted and the table shows what the tree now holds.
      std::cout << "Could not remove " << brivane::inspect(entry) << ": " << one_line(error.what())
                << std::endl;
    }
  }
  // These are still the indexes read at the start, because this method has not reloaded the table
  // in between. The reload then brings the remaining rows, such as the contents of a removed
  // folder, in line with the tree.
  remove_rows_at_indexes(rows, Animation::fade);
  reload_data();
}

std::shared_ptr<View> QVFileTableView::view_for_table_column(OutlineView&, TableColumn* column,
                                                             const Value& item) {
  const Value entry = data_source_->get_file_by_item(item);
  auto* file = entry.object_as<QVFileDataObject>();
  if (!file) {
    std::cout << "fo is nil for item '" << brivane::to_s(item) << "'!!!!" << std::endl;
    return nullptr;
  }
  // The identifier tells the entry which cell is wanted; column is dereferenced here, so it must
  // not be null.
  return file->cell_view(column->identifier());
}

}  // namespace brivane
