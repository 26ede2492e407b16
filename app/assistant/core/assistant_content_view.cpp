#include "app/assistant/core/assistant_content_view.h"

#include "app/assistant/core/assistant_controller.h"
#include "platform/foundation/bundle.h"
#include "platform/runtime/error.h"
#include "platform/ui/button.h"
#include "platform/ui/control.h"
#include "platform/ui/image.h"
#include "platform/ui/image_view.h"

namespace brivane {

void AssistantContentView::init_with_controller(AssistantController& controller) {
  init();
  controller_ = &controller;
  init_views();
  configure_views();
  // Return moves on when no focused button takes it.
  if (auto* go = dynamic_cast<Button*>(get_view(Value("go_button")).get()))
    go->set_key_equivalent("\r");
}

void AssistantContentView::take_keyboard_focus() {
  recalculate_key_view_loop();
  // Back is never where a user starts: with nothing else on the page, the forward button is.
  focus_first_key_view(get_view(Value("back_button")).get());
}

void AssistantContentView::init_views() {
  create_contained_subviews(views_configs());
}

RecordRef AssistantContentView::back_button_config(const std::string& title) const {
  return step_button_config(title, "back_button", "previous_step");
}

RecordRef AssistantContentView::go_button_config(const std::string& title) const {
  return step_button_config(title, "go_button", "next_step");
}

RecordRef AssistantContentView::step_button_config(const std::string& title, const char* name,
                                                   const char* action) const {
  return make_record({{Symbol("viewtype"), "button"},
                      {Symbol("ui_title"), loc_str(title)},
                      {Symbol("var_title"), name},
                      {Symbol("action"), action},
                      {Symbol("action_target"), Value::borrowed(controller_)}});
}

std::shared_ptr<View> AssistantContentView::bundle_image_view(const std::string& name) {
  auto view = std::make_shared<ImageView>();
  const std::string path = Bundle::main().path_for_resource("images/" + name, "png");
  if (auto image = path.empty() ? nullptr : Image::from_file(path)) view->set_image(image);
  return view;
}

void AssistantContentView::set_reported_value(const std::shared_ptr<View>& control,
                                              const char* setter, const Value& value) {
  if (control->responds_to(setter)) {
    control->perform(setter, value);
    return;
  }
  if (auto* plain = dynamic_cast<Control*>(control.get())) plain->set_object_value(value);
  handle_notification(Value::borrowed(control.get()));
}

}  // namespace brivane
