/*
 * Builds an outline row from one item record: a label, an optional checkbox, extra views and an
 * optional page pointer. init_with_item drives the work in a fixed order: copy the record, expand
 * it into part records, create the views, then constrain them. The private copy in config_ is the
 * shared state: config_custom_cell writes the part list into it, set_constraints adds default
 * spacings, and the other steps read it through item. Creating the views also collects the
 * horizontal layout pieces in visual_formats_, which set_constraints later joins into one format.
 */
#include "lib/qv-managednsview/qv_inspector/qv_outline_custom_cell_view.h"

#include <QImage>

#include "lib/qv-managednsview/model/qv_view_config.h"
#include "platform/foundation/bundle.h"
#include "platform/runtime/text_forms.h"
#include "platform/ui/image.h"
#include "platform/ui/image_view.h"
#include "platform/ui/text_field.h"

namespace brivane {

namespace {

// The item's text form with every key (":name") on a line of its own.
std::string one_key_a_line(const std::string& text) {
  std::string out;
  for (char ch : text) {
    // Colons inside values break the line too, which is harmless as the result is used only in an
    // error message.
    if (ch == ':') out += '\n';
    out += ch;
  }
  return out;
}

// Absent, for the spacings the row fills in: missing, nil or false.
bool is_absent(const Value& value) {
  return !is_truthy(value);
}

// Serves as the part's var_title and viewtype and, with "create_" in front, as the creator name
// that find_creator matches.
constexpr const char* page_pointer_name = "page_pointer";

}  // namespace

const SelectorTable& QVOutlineCustomCellView::class_selectors() {
  static const SelectorTable table(&QVManagedView::class_selectors(), {});
  return table;
}

std::string QVOutlineCustomCellView::icon_path(const std::string& name) {
  return Bundle::main().resource_path() + "/icons/" + name + ".png";
}

Value QVOutlineCustomCellView::item(const char* key) const {
  return config_->get(Symbol(key));
}

QVOutlineCustomCellView& QVOutlineCustomCellView::init_with_item(const Value& item_record) {
  const RecordRef source = config_record(item_record);
  if (!source)
    throw TypeError("init_with_item: an item record expected, got " +
                    brivane::inspect(item_record));
  // A copy, because the steps below set "views" and the spacing keys in it; the caller's record
  // does not receive them.
  config_ = source->copy();
  set_frame(rect_from_value(item("frame")));
  // Creating the views appends to this list, so pieces left from an earlier item would name parts
  // in the new row's format.
  visual_formats_.clear();
  config_custom_cell();
  // Reads "views" after config_custom_cell has replaced it with the full part list, not the list
  // the caller supplied.
  create_contained_subviews(item("views"));
  set_constraints();
  return *this;
}

Rect QVOutlineCustomCellView::configured_frame() const {
  // The frame from the item, which need not be the view's present frame.
  return rect_from_value(item("frame"));
}

Value QVOutlineCustomCellView::config_custom_cell() {
  const Value name = item("var_title");
  if (!name.is_text() && !name.is_symbol()) {
    throw Error("QVOutlineCustomCellView: the item has no var_title to name its parts: " +
                brivane::inspect(Value(config_)));
  }
  // The label takes the suffix so that the plain name stays free for the checkbox: a boolean item
  // "gamma" gives the label "gamma_cell" and the checkbox "gamma".
  auto parts = make_list({Value(make_record({{Symbol("var_title"), brivane::to_s(name) + "_cell"},
                                             {Symbol("datatype"), "string"},
                                             {Symbol("viewtype"), "label"},
                                             {Symbol("ui_title"), item("ui_title")}}))});
  if (item("datatype") == Value("boolean")) {
    parts->push_back(Value(make_record({{Symbol("var_title"), name},
                                        {Symbol("datatype"), "boolean"},
                                        {Symbol("viewtype"), "checkbox"},
                                        {Symbol("value"), item("value")}})));
  }
  const Value extra = item("views");
  if (extra.is_list()) {
    for (const Value& record : *extra.as_list()) parts->push_back(record);
  }
  if (is_truthy(item("has_page_pointer"))) {
    parts->push_back(Value(make_record(
        {{Symbol("var_title"), page_pointer_name}, {Symbol("viewtype"), page_pointer_name}})));
  }
  // Overwrites the extra views with the whole list, which already contains them. A second run on
  // the same config_ would take the generated parts for extras and add them again, so this step
  // belongs to a fresh copy.
  config_->set(Symbol("views"), Value(parts));
  return Value(parts);
}

Value QVOutlineCustomCellView::create_contained_subviews(const Value& records) {
  const Value all = QVManagedView::create_contained_subviews(records);
  const std::string center = brivane::to_s(horizontal_view_padding()->get(Symbol("center")));
  // Walks all contained views, not just those made by this call, which is why the piece list has
  // to be empty beforehand. Each piece ends with the centre gap, the last one included.
  for (const auto& [name, view] : contained_views().entries()) {
    visual_formats_.push_back("[" + brivane::to_s(name) + "]" + center);
  }
  return all;
}

RecordRef QVOutlineCustomCellView::horizontal_view_padding() const {
  const Value padding = item("padding");
  if (padding.is_nil()) {
    throw Error("Nil value for item[:padding] \n" +
                one_key_a_line(brivane::inspect(Value(config_))));
  }
  const std::string p = brivane::to_s(padding);
  // The outer gaps are exact while the gap between parts may grow, so spare width goes between the
  // parts. Padding 5 gives "-(5)-" at both edges and "-(>=5)-" in the centre.
  return make_record({{Symbol("left"), "-(" + p + ")-"},
                      {Symbol("center"), "-(>=" + p + ")-"},
                      {Symbol("right"), "-(" + p + ")-"}});
}

std::string QVOutlineCustomCellView::horizontal_visual_format() const {
  const RecordRef padding = horizontal_view_padding();
  const std::string center = brivane::to_s(padding->get(Symbol("center")));
  std::string format = "H:|" + brivane::to_s(padding->get(Symbol("left")));
  for (const auto& piece : visual_formats_) format += piece;
  // Drops the centre gap after the last part to make room for the right edge. With padding 5 and
  // parts a and b, "H:|-(5)-[a]-(>=5)-[b]-(>=5)-" loses its tail and becomes
  // "H:|-(5)-[a]-(>=5)-[b]-(5)-|". The size test comes first so that the unsigned subtraction
  // cannot wrap.
  if (format.size() >= center.size() &&
      format.compare(format.size() - center.size(), center.size(), center) == 0) {
    format.erase(format.size() - center.size());
  }
  return format + brivane::to_s(padding->get(Symbol("right"))) + "|";
}

QVViewContainer& QVOutlineCustomCellView::set_constraints() {
  const std::pair<const char*, int> spacings[] = {
      {"textfield_padding", 3}, {"page_pointer_padding", 3}, {"standard_padding", 4}};
  for (const auto& [key, number] : spacings) {
    // The defaults go into config_, so the item calls in the loop below find a number for each
    // key.
    if (is_absent(item(key))) config_->set(Symbol(key), Value(number));
  }
  remove_all_constraints();
  add_constraints(Value(horizontal_visual_format()));
  for (const auto& [name, entry] : contained_views().entries()) {
    // A visual format can refer to a view only by its name.
    if (name.is_nil()) continue;
    const View* view = entry.object_as<View>();
    const char* key = dynamic_cast<const TextField*>(view)       ? "textfield_padding"
                      : brivane::to_s(name) == page_pointer_name ? "page_pointer_padding"
                                                                 : "standard_padding";
    const std::string k = brivane::to_s(item(key));
    // The exact gap on top and the minimum below hold the part near the top edge; a text field
    // with the default gets "V:|-(3)-[name]-(>=3)-|".
    add_constraints(Value("V:|-(" + k + ")-[" + brivane::to_s(name) + "]-(>=" + k + ")-|"));
  }
  return contained_views();
}

Value QVOutlineCustomCellView::set_value(const Value& name, const Value& value) {
  auto* part = dynamic_cast<Control*>(get_view(name).get());
  // A part that exists but is not a control ends in this error as well.
  if (!part) {
    throw Error("QVOutlineCustomCellView::set_value:: View '" + brivane::to_s(name) +
                "' not found in " + QVManagedView::inspect());
  }
  part->set_string_value(brivane::to_s(value));
  // Answers the text that was shown, not the value as it came in.
  return Value(brivane::to_s(value));
}

std::shared_ptr<View> QVOutlineCustomCellView::create_page_pointer(const Value&) {
  if (auto existing = get_view(Value(page_pointer_name))) return existing;
  const Rect frame = configured_frame();
  const double side = frame.size.height;
  // A square as high as the row, flush with its right edge: a row at x 0, 200 wide and 20 high,
  // gives x = 0 + 200 - 20 = 180 and a size of 20 by 20.
  auto record = make_record(
      {{Symbol("frame"), make_list({make_list({frame.origin.x + frame.size.width - side, 0}),
                                    make_list({side, side})})},
       {Symbol("var_title"), page_pointer_name}});
  auto view = create_imageview(Value(record));
  if (auto* image_view = dynamic_cast<ImageView*>(view.get())) {
    image_view->set_image(Image::from_file(icon_path("page_pointer_grey")));
    image_view->set_image_alignment(ImageView::Alignment::center);
  }
  return view;
}

ViewCreator QVOutlineCustomCellView::find_creator(const std::string& name) {
  if (name == std::string("create_") + page_pointer_name) {
    // The creator captures this row by raw pointer, so it must not be called after the row is
    // gone.
    return [this](const Value& record) { return create_page_pointer(record); };
  }
  return QVManagedView::find_creator(name);
}

void QVOutlineCustomCellView::style_text(TextField& field) const {
  field.set_font(Font::named("HelveticaNeue", 14));
}

Value QVOutlineCustomCellView::set_image(const std::string& icon_name) {
  auto* image_view = dynamic_cast<ImageView*>(get_view(Value("imageView")).get());
  if (!image_view) return Value(false);
  std::shared_ptr<Image> icon = Image::from_file(icon_path(icon_name));
  if (icon) {
    // Fits the icon into 16 x 16 and keeps its proportions: 64 x 32 becomes 16 x 8.
    icon = std::make_shared<Image>(
        icon->qimage().scaled(16, 16, Qt::KeepAspectRatio, Qt::SmoothTransformation));
  }
  // An icon that could not be loaded is passed on as null, and the answer is still true; false
  // means only that the row has no image view under that name.
  image_view->set_image(icon);
  return Value(true);
}

}  // namespace brivane
