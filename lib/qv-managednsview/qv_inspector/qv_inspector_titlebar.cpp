/*
 * Builds a bar from a label and a triangle and relays hide or show requests to the view above it.
 * A click on the triangle arrives through the selector table, a mouse-up on the bar through
 * mouse_up, and both end in toggle_content. That method stores the flag and calls the superview
 * with the bar as sender. A section that sees its own bar as sender leaves triangle and flag
 * alone, so both must be right before the request goes out.
 */
#include "lib/qv-managednsview/qv_inspector/qv_inspector_titlebar.h"

#include "lib/qv-managednsview/qv_inspector/qv_color.h"
#include "lib/qv-managednsview/qv_inspector/qv_content_toggling.h"
#include "lib/qv-managednsview/qv_inspector/qv_disclose_triangle.h"
#include "platform/runtime/text_forms.h"
#include "platform/ui/control.h"

namespace brivane {

const SelectorTable& QVInspectorTitlebar::class_selectors() {
  static const SelectorTable table(
      &QVManagedView::class_selectors(),
      {{"toggle_content:", [](Object& self, const Value& hidden) {
          // The triangle's request carries only the flag; nil counts as false and so means show.
          return static_cast<QVInspectorTitlebar&>(self).toggle_content(is_truthy(hidden));
        }}});
  return table;
}

QVInspectorTitlebar::QVInspectorTitlebar() {
  configure();
}

std::shared_ptr<QVInspectorTitlebar> QVInspectorTitlebar::create_with_title(const Value& title) {
  auto bar = std::make_shared<QVInspectorTitlebar>();
  bar->set_ui_title(title);
  return bar;
}

void QVInspectorTitlebar::configure() {
  // Comes before the label is built, because title_label_config reads it.
  ui_title_ = "default_titlebar";
  hidden_ = false;
  create_contained_subviews(Value(make_list({title_label_config()})));
  // The name is shared: the layout formats below use it, and the section looks the triangle up by
  // it to learn its state.
  add_contained_subview(disclose_triangle(), Value("disclose_triangle"));
  if (auto* label = dynamic_cast<Control*>(get_view(Value("label")).get())) {
    label->set_font(title_font());
  }
  setup_constraints();
}

Value QVInspectorTitlebar::title_label_config() const {
  return Value(make_record({{Symbol("var_title"), "label"},
                            {Symbol("ui_title"), ui_title_},
                            {Symbol("text_color"), Value(QVColor::inspector_text_color())}}));
}

std::shared_ptr<QVDiscloseTriangle> QVInspectorTitlebar::disclose_triangle() {
  if (!disclose_triangle_) disclose_triangle_ = std::make_shared<QVDiscloseTriangle>();
  return disclose_triangle_;
}

std::shared_ptr<Font> QVInspectorTitlebar::title_font() {
  return Font::system_font_of_weight(Font::system_font_size, FontWeight::semibold);
}

void QVInspectorTitlebar::setup_constraints() {
  remove_all_constraints();
  // The formats refer to both views by name, so they can be added only once the views are in
  // place. Vertically the label fixes the bar at 0 + 20 + 0 = 20 points; the triangle takes 5 + 9
  // = 14 of them and the flexible gap absorbs the other 6.
  add_constraints(Value(make_list({Value("H:|-(10@1000)-[disclose_triangle(9)]-[label(>=100)]-|"),
                                   Value("V:|-(5@751)-[disclose_triangle(9)]-(>=0)-|"),
                                   Value("V:|-(0)-[label(20)]-(0)-|")})));
}

void QVInspectorTitlebar::set_ui_title(const Value& title) {
  ui_title_ = title.is_nil() ? std::string() : brivane::to_s(title);
  const Value text(ui_title_);
  for (View* view : {get_view(Value("label")).get(), static_cast<View*>(this)}) {
    if (!view) continue;
    // Only a control has a text to show; other views get just the accessibility label and the tool
    // tip.
    if (auto* control = dynamic_cast<Control*>(view)) control->set_string_value(ui_title_);
    view->set_accessibility_label(text);
    view->set_tool_tip(text);
  }
  if (auto triangle = get_view(Value("disclose_triangle"))) triangle->set_accessibility_label(text);
}

bool QVInspectorTitlebar::mouse_up(const MouseEvent&) {
  const bool hide = !hidden_;
  // The section will not correct the triangle for a request from its bar, so it is set here.
  // Example: hidden_ is false, hide becomes true, the triangle goes off and the content is
  // removed. Setting the state fires no action, so one request is sent.
  disclose_triangle()->set_state(hide ? Button::state_off : Button::state_on);
  toggle_content(hide);
  return true;
}

Value QVInspectorTitlebar::toggle_content(bool hidden) {
  // Recorded even when no superview can take the request.
  hidden_ = hidden;
  auto* holder = dynamic_cast<QVContentToggling*>(superview());
  if (!holder) return Value();
  return holder->toggle_content(this, hidden_);
}

}  // namespace brivane
