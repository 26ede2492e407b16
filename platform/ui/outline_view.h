#pragma once
// OutlineView: a table of rows whose items form a tree: a row whose item has children shows a
// disclosure triangle and, when expanded, its children's rows below it, indented. The tree is
// read through a data source, asked only for what is shown: an item's children are asked for
// when it is expanded, not before. Each cell is a view the delegate gives for a column and an
// item; the table places cell views only for the rows that show, so a long list costs what a
// screenful costs.
//
// Rows and selection: the selection is kept by item, so it survives a reload as long as the
// items stay in the table. Items must be objects (compared by identity).
//
// Keys: the arrow keys move or extend the selection and collapse or expand rows; every key
// release goes to key_up, which subclasses give a meaning.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/ui/color.h"
#include "platform/ui/key_event.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/table_column.h"
#include "platform/ui/table_header_view.h"
#include "platform/ui/view.h"

namespace brivane {

class OutlineView;

// The tree behind an outline view. The nil item stands for the top level.
class OutlineViewDataSource {
 public:
  virtual ~OutlineViewDataSource() = default;
  virtual std::int64_t number_of_children_of_item(const Value& item) const = 0;
  virtual bool is_item_expandable(const Value& item) const = 0;
  virtual Value child_of_item(std::int64_t index, const Value& item) const = 0;
  virtual Value object_value_for_table_column(const std::string& column_identifier,
                                              const Value& item) const {
    return Value();
  }
};

// Gives the cell views. A nullptr leaves the cell empty.
class OutlineViewDelegate {
 public:
  virtual ~OutlineViewDelegate() = default;
  virtual std::shared_ptr<View> view_for_table_column(OutlineView& outline, TableColumn* column,
                                                      const Value& item) = 0;
};

class OutlineView : public View, public ScrollDocument {
  BRIVANE_OBJECT(OutlineView)
 public:
  // The platform's row size styles and their numbers.
  enum class RowSizeStyle { custom = 0, small = 1, medium = 2, large = 3 };
  enum class Animation { none = 0, fade = 1 };

  OutlineView();
  ~OutlineView() override;

  // ---- Columns ----
  void add_table_column(std::shared_ptr<TableColumn> column);
  const std::vector<std::shared_ptr<TableColumn>>& table_columns() const { return columns_; }
  TableColumn* table_column_with_identifier(const std::string& identifier) const;
  // The columns shown, left to right.
  std::vector<TableColumn*> visible_columns() const;
  // The width a shown column takes: its own, the last one widened to fill the table.
  double shown_width_of_column(std::size_t visible_index) const;
  Rect rect_of_column(std::size_t visible_index) const;
  // The column with the disclosure triangles and the indentation (the first one when unset).
  TableColumn* outline_table_column() const;
  void set_outline_table_column(TableColumn* column) { outline_column_ = column; }
  // A column's title, width or visibility changed.
  void column_did_change(TableColumn& column);

  const std::shared_ptr<TableHeaderView>& header_view() const { return header_view_; }
  void set_header_view(std::shared_ptr<TableHeaderView> header);

  // ---- Data source and delegate (not owned) ----
  OutlineViewDataSource* data_source() const { return data_source_; }
  void set_data_source(OutlineViewDataSource* source);
  OutlineViewDelegate* delegate() const { return delegate_; }
  void set_delegate(OutlineViewDelegate* delegate) { delegate_ = delegate; }

  // ---- Settings ----
  bool allows_column_reordering() const { return allows_column_reordering_; }
  void set_allows_column_reordering(bool flag) { allows_column_reordering_ = flag; }
  bool allows_column_resizing() const { return allows_column_resizing_; }
  void set_allows_column_resizing(bool flag);
  bool allows_multiple_selection() const { return allows_multiple_selection_; }
  void set_allows_multiple_selection(bool flag) { allows_multiple_selection_ = flag; }
  bool allows_empty_selection() const { return allows_empty_selection_; }
  void set_allows_empty_selection(bool flag) { allows_empty_selection_ = flag; }
  bool allows_column_selection() const { return allows_column_selection_; }
  void set_allows_column_selection(bool flag) { allows_column_selection_ = flag; }
  bool uses_alternating_row_background_colors() const { return alternating_rows_; }
  void set_uses_alternating_row_background_colors(bool flag);
  // Drawn only where a grid style asks for lines; no grid by default.
  const std::shared_ptr<Color>& grid_color() const { return grid_color_; }
  void set_grid_color(std::shared_ptr<Color> color) { grid_color_ = std::move(color); }
  bool autoresizes_outline_column() const { return autoresizes_outline_column_; }
  void set_autoresizes_outline_column(bool flag) { autoresizes_outline_column_ = flag; }
  bool floats_group_rows() const { return floats_group_rows_; }
  void set_floats_group_rows(bool flag) { floats_group_rows_ = flag; }
  RowSizeStyle row_size_style() const { return row_size_style_; }
  void set_row_size_style(RowSizeStyle style);
  // The height of every row (from the row size style, or the custom height).
  double row_height() const;
  void set_row_height(double height);
  double indentation_per_level() const { return indentation_; }

  // ---- Rows ----
  // Reads the tree again from the data source (expanded items stay expanded).
  void reload_data();
  std::int64_t number_of_rows() const { return static_cast<std::int64_t>(rows_.size()); }
  // nil outside the rows.
  Value item_at_row(std::int64_t row) const;
  // -1 when the item has no row (not in the table, or below a collapsed item).
  std::int64_t row_for_item(const Value& item) const;
  std::int64_t level_for_row(std::int64_t row) const;
  bool is_expandable(const Value& item) const;
  bool is_item_expanded(const Value& item) const;
  // With expand_children, every item below is expanded too.
  void expand_item(const Value& item, bool expand_children = false);
  void collapse_item(const Value& item);
  // Takes the rows out of the table at once (with the rows below an expanded one); the data
  // source is not asked. The next reload shows the data source's tree again.
  void remove_rows_at_indexes(const std::vector<std::int64_t>& rows,
                              Animation animation = Animation::none);

  Rect rect_of_row(std::int64_t row) const;
  // -1 when no row is there.
  std::int64_t row_at_point(Point point) const;
  Rect frame_of_cell(std::size_t visible_column, std::int64_t row) const;
  // The cell view of a row; make_if_needed asks the delegate for rows that do not show.
  std::shared_ptr<View> view_at_column_row(std::size_t visible_column, std::int64_t row,
                                           bool make_if_needed);
  // The rows whose cells are placed now.
  std::int64_t first_placed_row() const { return placed_first_; }
  std::int64_t placed_row_count() const { return placed_count_; }

  // ---- Selection ----
  // In ascending order.
  std::vector<std::int64_t> selected_row_indexes() const;
  std::int64_t selected_row() const;  // the last selected, -1 when none
  bool is_row_selected(std::int64_t row) const;
  // extend adds to the selection; otherwise it replaces it. Rows outside the table are ignored.
  void select_row_indexes(const std::vector<std::int64_t>& rows, bool extend);
  void deselect_all();

  // ---- Scrolling ----
  void scroll_row_to_visible(std::int64_t row);
  Size document_size_for_clip_size(Size clip) override;
  void visible_rect_did_change(const Rect& visible) override;
  std::shared_ptr<View> scroll_header_view() override { return header_view_; }

 protected:
  // Key hooks, each run inside the event-entry guard. key_down handles the arrow keys and
  // answers whether it did; key_up does nothing here.
  virtual bool key_down(const KeyEvent& event);
  virtual void key_up(const KeyEvent& event) {}

  bool mouse_down(const MouseEvent& event) override;
  void draw(GraphicsContext& context, const Rect& dirty) override;
  void layout() override;

 private:
  class KeyFilter;
  friend class KeyFilter;
  struct Row {
    Value item;
    int level = 0;
    mutable signed char expandable = -1;  // unknown until asked
  };

  void rebuild_rows();
  void append_rows(const Value& parent, int level);
  void rows_did_change();
  void tile();
  void place_cells(const Rect& visible);
  void unplace_all_cells();
  bool row_is_expandable(std::int64_t row) const;
  Rect disclosure_rect(std::int64_t row) const;
  void select_and_show(std::int64_t row, bool extend_range);
  void set_selection(std::vector<Value> items);
  static const Object* identity(const Value& item) { return item.object_as<Object>(); }

  std::vector<std::shared_ptr<TableColumn>> columns_;
  TableColumn* outline_column_ = nullptr;
  std::shared_ptr<TableHeaderView> header_view_;
  OutlineViewDataSource* data_source_ = nullptr;
  OutlineViewDelegate* delegate_ = nullptr;

  std::vector<Row> rows_;
  mutable std::unordered_map<const Object*, std::int64_t> row_index_;  // built on demand
  mutable bool row_index_valid_ = false;
  std::unordered_map<const Object*, Value> expanded_;
  std::unordered_map<const Object*, Value> selected_;
  std::int64_t anchor_row_ = -1;
  std::int64_t last_selected_row_ = -1;

  // Cell views placed as subviews, per row (in visible column order).
  std::unordered_map<std::int64_t, std::vector<std::shared_ptr<View>>> row_views_;
  std::vector<std::shared_ptr<View>> placed_;
  std::int64_t placed_first_ = 0;
  std::int64_t placed_count_ = 0;
  bool filled_outline_column_ = false;

  bool allows_column_reordering_ = true;
  bool allows_column_resizing_ = true;
  bool allows_multiple_selection_ = false;
  bool allows_empty_selection_ = true;
  bool allows_column_selection_ = false;
  bool alternating_rows_ = false;
  std::shared_ptr<Color> grid_color_;
  bool autoresizes_outline_column_ = true;
  bool floats_group_rows_ = false;
  RowSizeStyle row_size_style_ = RowSizeStyle::medium;
  double custom_row_height_ = 20;
  double indentation_ = 16;
};

}  // namespace brivane
