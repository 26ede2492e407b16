#include "app/assistant/core/assistant_view.h"

#include "app/assistant/core/assistant_step_counter.h"

namespace brivane {

std::shared_ptr<AssistantView> AssistantView::init_with_controller(
    AssistantController& controller) {
  auto frame = std::make_shared<AssistantView>();
  frame->controller_ = &controller;
  frame->init_views();
  frame->configure_views();
  return frame;
}

void AssistantView::init_views() {
  add_contained_subview(assistant_step_counter(), Value("assistant_step_counter"));
  add_contained_subview(content_view_container(), Value("content_view_container"));
  create_contained_subviews(Value(make_list({Value(horizontal_line_config())})));
  // The line stays one point thick: the height the window has to spare goes to the page. The
  // container reads priorities when a view is registered, so the line is registered again.
  auto line = get_view(Value("horizontal_line_0"));
  line->set_content_hugging_priority(layout_priority::default_high, Orientation::vertical);
  add_view_to_container(line, Value("horizontal_line_0"));
}

std::shared_ptr<AssistantStepCounter> AssistantView::assistant_step_counter() {
  if (!step_counter_) step_counter_ = std::make_shared<AssistantStepCounter>(controller_);
  return step_counter_;
}

std::shared_ptr<View> AssistantView::content_view_container() {
  if (!container_) {
    auto container = std::make_shared<View>();
    QVManagedNSView::make_managed_nsview(*container);
    container_ = container;
  }
  return container_;
}

RecordRef AssistantView::horizontal_line_config() {
  line_number_ = line_number_ ? *line_number_ + 1 : 0;
  return make_record({{Symbol("viewtype"), "horizontal_line"},
                      {Symbol("var_title"), "horizontal_line_" + std::to_string(*line_number_)}});
}

void AssistantView::constrain_views() {
  add_constraints(Value(make_list(
      {Value(make_record({{Symbol("constraint"), "H:|[assistant_step_counter]|"}})),
       Value(make_record({{Symbol("constraint"), "H:|-(0)-[content_view_container]-(0)-|"}})),
       Value(make_record({{Symbol("constraint"), "H:|-(0)-[horizontal_line_0]-(0)-|"}})),
       Value(make_record({{Symbol("constraint"),
                           "V:|-(8)-[assistant_step_counter(20)]-[horizontal_line_0]-(0)-"
                           "[content_view_container(>=320)]-(0)-|"}}))})));
}

void AssistantView::set_content_view(const std::shared_ptr<View>& page) {
  QVManagedNSView* container = QVManagedNSView::managed(*content_view_container());
  container->remove_all_subviews();
  container->add_contained_subview(page, Value("content_view"));
  container->add_constraints(Value(
      make_list({Value("H:|-(0)-[content_view]-(0)-|"), Value("V:|-(0)-[content_view]-(0)-|")})));
}

}  // namespace brivane
