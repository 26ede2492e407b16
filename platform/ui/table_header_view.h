#pragma once
// TableHeaderView: the row of column titles above an outline view. The user widens or narrows
// a column by dragging the edge between two titles, never below the column's minimum width;
// columns cannot be moved.

#include "platform/ui/view.h"

namespace brivane {

class OutlineView;

class TableHeaderView : public View {
  BRIVANE_OBJECT(TableHeaderView)
 public:
  static constexpr double default_height = 22;

  TableHeaderView();
  ~TableHeaderView() override;

  OutlineView* table_view() const { return table_view_; }
  void set_table_view(OutlineView* table);

  // Shows the table's visible columns with their titles and the widths the table shows them at.
  void update_columns();

 private:
  class Face;
  void user_resized_section(int index, int width);

  OutlineView* table_view_ = nullptr;
  bool updating_ = false;
};

}  // namespace brivane
