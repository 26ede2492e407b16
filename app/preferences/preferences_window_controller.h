#pragma once
// PreferencesWindowController: the preferences window, where the user sets the applications that
// open Pages, Numbers and Keynote documents. Apply stores the paths the user changed in the user
// defaults (nothing else of the settings file changes) and then checks the stored ones (the check
// reports on standard output); Cancel, Escape and the close button close the window and store
// nothing. The window is only hidden when closed; what was typed and not applied is dropped then,
// and it reads the settings file again when it comes back, so the fields show the settings in
// effect.

#include <memory>
#include <string>

#include "lib/qv-managednsview/module/qv_localization_module.h"
#include "platform/ui/window_controller.h"

namespace brivane {

class ApplicationServices;
class BrivaneDefaultsController;
class PreferencesView;

// It reaches the application delegate through the shared application (the accessor module lives
// in the shell's library, above this one).
class PreferencesWindowController : public WindowController, public QVLocalizationModule {
  BRIVANE_OBJECT(PreferencesWindowController)
 public:
  // Builds the window, brings it to the front and fills it.
  PreferencesWindowController();
  ~PreferencesWindowController() override;

  void show_preferences_window();
  Window* window() override;
  // The stored value of the user default, else its registered default, else nil.
  Value ud_value(const std::string& key);
  // Apply: every application key whose chooser the user changed gets the chooser's path; then
  // the check, and the fields show the settings in effect.
  Value update_from_view(const Value& sender = Value());
  // Cancel: closes the window as its close button does.
  void close_window(const Value& sender = Value());
  // Any close: the fields show the settings in effect again.
  void window_will_close(const Value& window = Value());
  // The application-path check's answers for a value: whether the conversion can reach its
  // application, and what it resolves to, in words.
  bool is_application_resolvable(const std::string& application);
  std::string resolution(const std::string& application);
  // Why a value that names an item cannot be used ("" when it can, or names an application).
  std::string path_refusal(const std::string& application);

  std::shared_ptr<PreferencesView> content_view();

 private:
  static ApplicationServices& app_delegate();
  std::shared_ptr<BrivaneDefaultsController> defaults_controller();
  // The application delegate's application-path checker.
  ObjectRef app_path_checker();
  void init_views();
  std::shared_ptr<PreferencesView> content_view_;
};

}  // namespace brivane
