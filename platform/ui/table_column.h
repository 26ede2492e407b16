#pragma once
// TableColumn: one column of an outline view: its identifier, the title its header shows, and
// its width with the least width a user may resize it to.

#include <string>

#include "platform/runtime/object.h"

namespace brivane {

class OutlineView;

class TableColumn : public Object {
  BRIVANE_OBJECT(TableColumn)
 public:
  static constexpr double default_width = 100;

  explicit TableColumn(std::string identifier);

  const std::string& identifier() const { return identifier_; }
  // The table the column belongs to; set when it is added (not owned).
  OutlineView* table_view() const { return table_view_; }
  void set_table_view(OutlineView* table) { table_view_ = table; }

  // The header's title (the header cell's object value), shown in its text form.
  const Value& title() const { return title_; }
  void set_title(const Value& title);

  // Raising the minimum above the width widens the column.
  double width() const { return width_; }
  void set_width(double width);
  double min_width() const { return min_width_; }
  void set_min_width(double width);

  bool is_editable() const { return editable_; }
  void set_editable(bool flag) { editable_ = flag; }
  bool is_hidden() const { return hidden_; }
  void set_hidden(bool flag);

 private:
  void changed();

  std::string identifier_;
  OutlineView* table_view_ = nullptr;
  Value title_;
  double width_ = default_width;
  double min_width_ = 10;
  bool editable_ = true;
  bool hidden_ = false;
};

}  // namespace brivane
