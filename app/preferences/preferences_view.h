#pragma once
// PreferencesView: the content of the preferences window: a bold heading, three file choosers
// for the applications that open Pages, Numbers and Keynote documents, and a Cancel / Apply row.
// Each chooser is named after the user-defaults key it edits, which is how Apply finds the
// value to store. Under each chooser a line says which office program the value resolves to,
// as the conversion will; an application name that resolves ("Pages.app") is a valid value
// like an existing path, and an existing item that no run could use (no office program) is
// refused like a missing one. A long line is shortened in the middle ("…"), the whole line being
// its tooltip and accessible description. Escape presses Cancel. The view itself stores nothing;
// it remembers which settings each chooser was filled with, so that Apply stores only what the
// user changed.

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "lib/qv-managednsview/module/qv_localization_module.h"
#include "lib/qv-managednsview/view/qv_managed_view.h"
#include "platform/foundation/notification_center.h"

namespace brivane {

class PreferencesWindowController;
class QVFileChooser;

class PreferencesView : public QVManagedView, public QVLocalizationModule {
  BRIVANE_CLASS_NAME(PreferencesView)
 public:
  // The constructor steps: the controller stored, init_views, configure_views.
  void init_with_controller(PreferencesWindowController& controller);
  void init_views();
  // Always "preferences_changed": the choosers report under it, and the view itself listens, to
  // show what a changed value resolves to.
  std::optional<std::string> notification_name() const override {
    return std::string("preferences_changed");
  }

  PreferencesWindowController* controller() const { return controller_; }
  void set_controller(PreferencesWindowController* controller) { controller_ = controller; }

  std::shared_ptr<QVFileChooser> app_path_pages_view();
  std::shared_ptr<QVFileChooser> app_path_numbers_view();
  std::shared_ptr<QVFileChooser> app_path_keynote_view();
  // Each chooser's line below it, also its field's accessibility description: what its value
  // resolves to now.
  void show_resolutions();
  // Each chooser shows the setting in effect again, whatever was typed into it.
  void show_settings();
  // Whether the chooser of key holds another text than the setting it was last filled with.
  bool is_changed(const std::string& key);

 private:
  void configure_views();
  void constrain_views();
  RecordRef src_label_config() const;
  RecordRef button_pane_config() const;
  RecordRef app_section_label_config() const;
  RecordRef resolution_label_config(const std::string& key) const;
  std::shared_ptr<QVFileChooser> app_path_view(std::shared_ptr<QVFileChooser>& field,
                                               const std::string& key);

  PreferencesWindowController* controller_ = nullptr;
  std::shared_ptr<QVFileChooser> app_path_pages_view_;
  std::shared_ptr<QVFileChooser> app_path_numbers_view_;
  std::shared_ptr<QVFileChooser> app_path_keynote_view_;
  Token changed_observer_;
  // Key -> the text of the setting its chooser was last filled with.
  std::map<std::string, std::string> settings_shown_;
};

}  // namespace brivane
