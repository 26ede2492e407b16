#include "lib/qv-managednsview/qv_inspector/qv_inspector_view.h"

#include "lib/qv-managednsview/qv_inspector/qv_disclose_triangle.h"
#include "lib/qv-managednsview/qv_inspector/qv_inspector_content_view.h"
#include "lib/qv-managednsview/qv_inspector/qv_inspector_titlebar.h"
#include "platform/runtime/text_forms.h"

namespace brivane {

const SelectorTable& QVInspectorView::class_selectors() {
  static const SelectorTable table(
      &StackView::class_selectors(),
      {{"toggle_content:",
        [](Object& self, const Value& sender) {
          return static_cast<QVInspectorView&>(self).toggle_content(
              sender.is_object() ? sender.as_object().get() : nullptr, std::nullopt);
        }},
       {"handle_notification:", action(&QVManagedNSView::handle_notification)},
       {"var_title", action(&QVVarTitleModule::var_title)}});
  return table;
}

QVInspectorView::QVInspectorView() : StackView(Orientation::vertical) {}

std::shared_ptr<QVInspectorView> QVInspectorView::create_with_title(const Value& title) {
  auto section = std::make_shared<QVInspectorView>();
  section->set_orientation(Orientation::vertical);
  section->set_alignment(StackAlignment::leading);
  section->set_ui_title(title);
  return section;
}

const std::string& QVInspectorView::ui_title() {
  if (!ui_title_) ui_title_ = "default title";
  return *ui_title_;
}

void QVInspectorView::set_ui_title(const Value& title) {
  ui_title_ = title.is_nil() ? std::string() : brivane::to_s(title);
  titlebar()->set_ui_title(Value(*ui_title_));
}

std::shared_ptr<QVInspectorTitlebar> QVInspectorView::titlebar() {
  if (!titlebar_) titlebar_ = QVInspectorTitlebar::create_with_title(Value(ui_title()));
  return titlebar_;
}

std::shared_ptr<QVInspectorContentView> QVInspectorView::content_view() {
  if (!content_view_) {
    content_view_ = std::make_shared<QVInspectorContentView>();
    make_managed_nsview(*content_view_);
  }
  return content_view_;
}

bool QVInspectorView::is_content_hidden() {
  auto* triangle = dynamic_cast<Button*>(titlebar()->get_view(Value("disclose_triangle")).get());
  return triangle && triangle->state() == Button::state_off;
}

void QVInspectorView::view_did_move_to_superview() {
  configure();
}

void QVInspectorView::configure() {
  add_view_to_container(titlebar(), Value("titlebar"));
  // First in the top area whatever happened before, so the content always follows it.
  insert_view(titlebar(), 0, stack_gravity_top);
  add_view_to_container(content_view(), Value("content_view"));
  // A move keeps the state the section had: a collapsed section stays collapsed.
  if (is_content_hidden()) {
    hide_content();
  } else {
    show_content();
  }
}

void QVInspectorView::show_content() {
  // Never stacked twice: a content view already in the stack stays where it is.
  if (!gravity_of(*content_view())) add_view(content_view(), stack_gravity_top);
  setup_constraints();
}

void QVInspectorView::setup_constraints() {
  remove_all_constraints();
  add_constraints(Value("H:|-(0)-[content_view]-(0)-|"));
  // The stack places its views itself: pinned to both sides, the content spans the section
  // while the title bar keeps its natural width at the leading edge.
  set_fills_breadth(*content_view(), true);
}

void QVInspectorView::hide_content() {
  content_view()->remove_from_superview();
}

Value QVInspectorView::toggle_content(Object* sender, std::optional<bool> hidden) {
  const bool hide = hidden.value_or(is_content_visible());
  if (sender != titlebar().get()) {
    titlebar()->disclose_triangle()->set_state(hide ? Button::state_off : Button::state_on);
    titlebar()->record_content_hidden(hide);
  }
  if (hide) {
    hide_content();
  } else {
    show_content();
  }
  return Value(hide);
}

}  // namespace brivane
