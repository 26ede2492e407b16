#pragma once
// QVOutlineCustomCellView: a row of an outline or table built from one item record: a label
// with the item's title, a checkbox when the item's datatype is "boolean", the extra views the
// item lists, and, when the item asks for one, a page-pointer icon at the row's right end, all
// laid out in one horizontal line with spacings taken from the item. Texts can be put into any
// part by name.
//
//   auto row = std::make_shared<QVOutlineCustomCellView>();
//   row->init_with_item(Value(item));
//
// The row works on its own copy of the item: the caller's record is never written, so one item
// can build any number of equal rows. The item's frame is kept as the row's configured
// rectangle, apart from the live frame that layout gives the row.

#include <memory>
#include <string>
#include <vector>

#include "lib/qv-managednsview/view/qv_managed_view.h"

namespace brivane {

class TextField;

class QVOutlineCustomCellView : public QVManagedView {
  BRIVANE_OBJECT(QVOutlineCustomCellView)

 public:
  QVOutlineCustomCellView() = default;

  // Builds the row from the item (a plain record or a QVViewConfig); answers the row. Throws
  // for an item without padding, var_title or a usable frame.
  QVOutlineCustomCellView& init_with_item(const Value& item);

  // The row's copy of the item, with the full list of part records under views and the
  // vertical spacings it filled in.
  const RecordRef& config() const { return config_; }
  // One horizontal piece per part, "[name]-(>=P)-".
  const std::vector<std::string>& visual_formats() const { return visual_formats_; }
  // The item's frame: where the row was configured to stand, whatever layout made of it since.
  Rect configured_frame() const;
  // Puts the value's text form into the part registered under name; throws when there is none.
  Value set_value(const Value& name, const Value& value);
  // The page-pointer icon view, at the right end of the configured rectangle. A row that holds
  // one already answers that one, so the factory always gets a view.
  std::shared_ptr<View> create_page_pointer(const Value& record);
  ViewCreator find_creator(const std::string& name) override;
  // The row's selection is always drawn in the emphasized style.
  bool is_emphasized() const { return true; }

  // ---- Used by the row and its subclasses ----
  // {left: "-(P)-", center: "-(>=P)-", right: "-(P)-"} from the item's padding P.
  RecordRef horizontal_view_padding() const;
  // The part records in order (label, checkbox, the item's views, page pointer), also stored
  // as the copy's views.
  Value config_custom_cell();
  Value create_contained_subviews(const Value& records) override;
  QVViewContainer& set_constraints() override;
  std::string horizontal_visual_format() const;
  // Gives a text part the row's text style.
  void style_text(TextField& field) const;
  // Shows the icon of that name, 16 by 16 points, in the part "imageView"; false without one.
  Value set_image(const std::string& icon_name);

  // Where an icon of the application lives: <resource folder>/icons/<name>.png, wherever the
  // process was started from.
  static std::string icon_path(const std::string& name);

 private:
  Value item(const char* key) const;

  RecordRef config_;
  std::vector<std::string> visual_formats_;
};

}  // namespace brivane
