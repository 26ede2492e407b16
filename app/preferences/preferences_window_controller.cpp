#include "app/preferences/preferences_window_controller.h"

#include "app/application_services.h"
#include "app/preferences/brivane_defaults_controller.h"
#include "app/preferences/preferences_view.h"
#include "app/shared_application.h"
#include "lib/qv-managednsview/view/qv_file_chooser.h"
#include "lib/qv-managednsview/view/qv_path_field.h"
#include "platform/foundation/bundle.h"
#include "platform/runtime/error.h"
#include "platform/runtime/text_forms.h"

namespace brivane {

using Self = PreferencesWindowController;

const SelectorTable& PreferencesWindowController::class_selectors() {
  static const SelectorTable table(&WindowController::class_selectors(),
                                   {{"update_from_view:", action(&Self::update_from_view)},
                                    {"close_window:", action(&Self::close_window)},
                                    {"window_will_close:", action(&Self::window_will_close)}});
  return table;
}

PreferencesWindowController::PreferencesWindowController() {
  window()->order_front_regardless();
  // The fields show the settings file as it is now, edits by hand included.
  defaults_controller()->read_settings_file();
  init_views();
}

PreferencesWindowController::~PreferencesWindowController() = default;

Window* PreferencesWindowController::window() {
  if (is_window_loaded()) return WindowController::window();
  auto window = std::make_shared<Window>(Rect(80, 80, 640, 120), window_style::titled |
                                                                     window_style::closable |
                                                                     window_style::miniaturizable);
  window->set_title(Bundle::main().info("CFBundleName") + " " + loc_str("Preferences"));
  window->set_min_size(Size(640, 120));
  // The main window's menu bar is the application's; a copy here would be a second one.
  window->set_has_main_menu(false);
  set_window(window);
  return WindowController::window();
}

void PreferencesWindowController::show_preferences_window() {
  if (!window()->is_visible()) {
    // The settings file may have been edited since the window last showed it.
    defaults_controller()->read_settings_file();
    content_view()->show_settings();
    window()->order_front_regardless();
  }
  window()->make_key_and_order_front();
}

ApplicationServices& PreferencesWindowController::app_delegate() {
  ApplicationServices* delegate = SharedApplication::instance().delegate();
  if (!delegate) throw Error("PreferencesWindowController: the application has no delegate");
  return *delegate;
}

std::shared_ptr<BrivaneDefaultsController> PreferencesWindowController::defaults_controller() {
  return app_delegate().defaults_controller();
}

Value PreferencesWindowController::ud_value(const std::string& key) {
  return defaults_controller()->value_for_key(key);
}

Value PreferencesWindowController::update_from_view(const Value&) {
  auto defaults = defaults_controller();
  // Apply checks each field as Return and Tab do, with the same alert, and saves nothing while
  // one is refused: the field keeps its text and the focus, for the user to mend.
  for (const std::string& key : defaults->application_preferences_keys()) {
    auto* chooser = dynamic_cast<QVFileChooser*>(content_view()->get_view(key).get());
    auto field = chooser ? chooser->pathfield() : nullptr;
    if (field && !field->check_filepath()) {
      content_view()->show_resolutions();
      chooser->become_first_responder();
      return Value(false);
    }
  }
  // Only what the user changed is stored: every other setting stays as the file holds it, an
  // edit made there by hand meanwhile included.
  for (const std::string& key : defaults->application_preferences_keys()) {
    auto* chooser = dynamic_cast<QVFileChooser*>(content_view()->get_view(key).get());
    if (!chooser || !content_view()->is_changed(key)) continue;
    defaults->set_object_for_key(key, chooser->value());
  }
  defaults->read_settings_file();
  const Value answer = app_path_checker()->perform("run");
  content_view()->show_settings();
  return answer;
}

ObjectRef PreferencesWindowController::app_path_checker() {
  // The checker belongs to the application delegate.
  auto* delegate = dynamic_cast<Object*>(&app_delegate());
  Value checker = delegate ? delegate->perform("app_path_checker") : Value();
  if (!checker.is_object())
    throw Error("PreferencesWindowController: the application delegate has no checker");
  return checker.as_object();
}

bool PreferencesWindowController::is_application_resolvable(const std::string& application) {
  return is_truthy(app_path_checker()->perform("is_application_present:", Value(application)));
}

std::string PreferencesWindowController::resolution(const std::string& application) {
  return brivane::to_s(app_path_checker()->perform("resolution:", Value(application)));
}

std::string PreferencesWindowController::path_refusal(const std::string& application) {
  return brivane::to_s(app_path_checker()->perform("path_refusal:", Value(application)));
}

void PreferencesWindowController::close_window(const Value&) {
  window()->perform_close();
}

void PreferencesWindowController::window_will_close(const Value&) {
  content_view()->show_settings();
}

void PreferencesWindowController::init_views() {
  window()->set_content_view(content_view());
}

std::shared_ptr<PreferencesView> PreferencesWindowController::content_view() {
  if (!content_view_) {
    auto view = std::make_shared<PreferencesView>();
    view->init_with_controller(*this);
    content_view_ = view;
  }
  return content_view_;
}

}  // namespace brivane
