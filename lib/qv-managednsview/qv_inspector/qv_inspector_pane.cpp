/*
 * Fills a vertical stack with the views of its section controllers and spaces them. A change of
 * superview triggers create_content, which walks the section list in order, adds what is missing
 * and then realigns everything the pane holds. The section list must therefore be set before the
 * pane is placed, or the sections wait for the next move or an explicit create_content.
 */
#include "lib/qv-managednsview/qv_inspector/qv_inspector_pane.h"

#include <QWidget>

#include "lib/qv-managednsview/qv_inspector/qv_inspector_view.h"
#include "lib/qv-managednsview/qv_inspector/qv_inspector_view_controller.h"
#include "lib/qv-managednsview/view/qv_layout_bridge.h"

namespace brivane {

namespace {

// The pane's spacings: the narrowest section, the gap between sections and the side margin.
constexpr int min_section_width = 100;
constexpr double separator_pad = 10;
constexpr double hpad = 6;

}  // namespace

const SelectorTable& QVInspectorPane::class_selectors() {
  static const SelectorTable table(
      &StackView::class_selectors(),
      {{"handle_notification:", action(&QVManagedNSView::handle_notification)},
       {"var_title", action(&QVVarTitleModule::var_title)}});
  return table;
}

QVInspectorPane::QVInspectorPane(const Rect& frame) : StackView(Orientation::vertical) {
  set_alignment(StackAlignment::leading);
  set_frame(frame);
}

std::shared_ptr<Font> QVInspectorPane::label_font() {
  return Font::system_font_of_weight(12, FontWeight::regular);
}

void QVInspectorPane::view_did_move_to_superview() {
  create_content();
}

void QVInspectorPane::create_content() {
  create_inspector_views(sub_views_hash());
}

void QVInspectorPane::create_inspector_views(const SectionMap& sections) {
  for (const auto& [name, section] : sections) {
    // Makes repeated runs harmless: when a pane holding "A" and "B" is moved, both are skipped and
    // only the layout and alignment run again.
    if (is_includes_view(Value(name))) continue;
    set_config_value(section->view_config(), Symbol("var_title"), Value(name));
    // The section answers its name as the pane's views do theirs.
    section->set_var_title(Value(name));
    auto view = section->view();
    make_managed_nsview(*view);
    // An empty name throws here, before the alignment below; sections added earlier in the loop
    // stay in the pane.
    add_contained_subview(view, Value(name));
  }
  QVLayoutBridge::layout_now(widget());
  align_horizontical();
  align_vertical();
}

void QVInspectorPane::align_horizontical() {
  // Starts from the present insets so that the top and bottom values survive; only the sides are
  // replaced.
  EdgeInsets insets = edge_insets();
  insets.left = hpad;
  insets.right = hpad;
  set_edge_insets(insets);
  // Each section spans the pane between the margins, never narrower than min_section_width.
  for (const auto& section : contained_views().views()) {
    section->widget()->setMinimumWidth(min_section_width);
    set_fills_breadth(*section, true);
  }
}

void QVInspectorPane::align_vertical() {
  set_spacing(separator_pad);
}

}  // namespace brivane
