#include "app/views/file_table_view/qv_file_cell_view.h"

#include "platform/layout/layout_format_options.h"

#include "app/views/file_table_view/file_icons.h"
#include "app/views/file_table_view/qv_file_data_object.h"
#include "platform/ui/image_view.h"
#include "platform/ui/text_field.h"

namespace brivane {
namespace {

// The name on one line: a line break in a file name is shown as a visible mark, so the row
// does not show half of two lines.
std::string one_line_name(const std::string& name) {
  std::string shown;
  shown.reserve(name.size());
  for (char c : name) {
    if (c == '\n' || c == '\r')
      shown += "\u21b5";
    else
      shown += c;
  }
  return shown;
}

RecordRef record(std::initializer_list<std::pair<const char*, Value>> entries) {
  auto r = make_record();
  for (const auto& [key, value] : entries) r->set(Symbol(key), value);
  return r;
}

}  // namespace

const SelectorTable& QVFileCellView::class_selectors() {
  using Self = QVFileCellView;
  static const SelectorTable table(
      &QVManagedView::class_selectors(),
      {{"object_value", action(&Self::object_value)},
       {"text_field",
        [](Object& o, const Value&) { return Value(dynamic_cast<Self&>(o).text_field_); }},
       {"image_view",
        [](Object& o, const Value&) { return Value(dynamic_cast<Self&>(o).image_view_); }},
       {"config_views", action(&Self::config_views)}});
  return table;
}

QVFileCellView::QVFileCellView(Passkey) {}

std::shared_ptr<QVFileCellView> QVFileCellView::init_with_item(const Value& item) {
  auto* entry = item.object_as<QVFileDataObject>();
  if (!entry) throw Error("No QVFileDataObject passed to QVFileCellView init");
  auto cell = std::make_shared<QVFileCellView>(Passkey{});
  // The entry's own control block: a borrowed value would give a reference that dies with it.
  cell->item_ = entry->weak_from_this();
  cell->config_views();
  return cell;
}

std::shared_ptr<QVFileDataObject> QVFileCellView::item() const {
  return item_.lock();
}

Value QVFileCellView::object_value() const {
  auto entry = item();
  return entry ? Value(entry) : Value();
}

void QVFileCellView::config_views() {
  const auto entry = item();
  if (!entry) return;

  // The label is managed with its own record, so it carries the shown name as tool tip and
  // accessibility label; the icon has no record and no tool tip.
  const RecordRef label_record =
      record({{"ui_title", one_line_name(entry->to_s())}, {"var_title", "filename_tf"}});
  auto label = create_label(Value(label_record));
  QVManagedNSView::make_managed_nsview(*label, Value(label_record));
  add_contained_subview(label, Value("filename_tf"));

  const RecordRef icon_record = record(
      {{"frame", make_list({make_list({0, 0}), make_list({16, 16})})}, {"var_title", "icon_view"}});
  add_contained_subview(create_imageview(Value(icon_record)), Value("icon_view"));

  const std::string type = entry->type();
  auto icon = std::dynamic_pointer_cast<ImageView>(get_view(Value("icon_view")));
  icon->set_image(type == loc_str("Folder") ? folder_image() : icon_for_file_type("." + type));
  // The picture only repeats the Type column: a screen reader passes over it.
  icon->set_accessibility_label(Value(""));

  text_field_ = std::dynamic_pointer_cast<TextField>(get_view(Value("filename_tf")));
  // A long name ends in "…" at the column's edge rather than being cut in the middle of a word.
  if (text_field_) text_field_->set_line_break_mode(TextField::LineBreakMode::truncating_tail);
  image_view_ = std::move(icon);

  remove_all_constraints();
  // The name stands on the row's middle line, as the Type and Size texts beside it do.
  add_constraints(Value(
      make_list({Value(make_record(
                     {{Symbol("constraint"), "H:|-2-[icon_view(16)]-2-[filename_tf]|"},
                      {Symbol("options"), static_cast<int>(layout_format::align_all_center_y)}})),
                 Value("V:|-0-[icon_view]-0-|"), Value("V:|-(>=0)-[filename_tf]-(>=0)-|")})));
}

}  // namespace brivane
