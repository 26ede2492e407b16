#pragma once
// AppDelegate: the application delegate. It owns every object that lives as long as the process,
// each made by the accessor of the same name on its first request and kept; it runs the launch
// (menu bar, main window with the assistant, user-default defaults, services entry, in that
// order) and answers the menu commands, the result page's buttons and the open-file requests.
// The application quits when its last visible window closes.
//
// The window's offices are kept by an OfficeKeeper: those a run of the window's documents will
// start, started once the user has documents and moves on from the first page, kept between
// runs, ended with the window, at quit, after a while unused, and when a change of the settings
// (application paths, max_offices, warm_offices) means a run would no longer start them.

#include <memory>
#include <string>
#include <vector>

#include "app/application_services.h"
#include "app/connectors_module.h"
#include "app/converter/converter_services.h"
#include "platform/foundation/notification_center.h"
#include "platform/runtime/object.h"
#include "platform/script/application_documents.h"

namespace brivane {

class AppPathChecker;
class AssistantContentView;
class BrivaneSystemServiceProvider;
class ConversionController;
class ConversionControllerOracle;
class MainMenu;
class OfficeKeeper;
class PreferencesWindowController;
class ServicesEntry;
class SparkleDelegate;
class UpdateController;
class QVMainWindowController;

class AppDelegate : public Object,
                    public ConnectorsModule,
                    public ApplicationServices,
                    public ConverterServices {
  BRIVANE_OBJECT(AppDelegate)
 public:
  // entry: the session-bus entry this process holds (nullptr without a bus); it must outlive
  // the delegate.
  explicit AppDelegate(ServicesEntry* entry = nullptr);
  ~AppDelegate() override;

  // ---- Launch ----
  void application_did_finish_launching(const Value& notification = Value());
  // Ends the window's offices.
  void application_will_terminate(const Value& notification = Value());
  bool application_should_terminate_after_last_window_closed(const Value&) { return true; }
  // Requests of the process's own command line, handled once the window is up.
  void set_launch_request(std::string mode, std::vector<std::string> paths);

  // ---- The app-wide objects ----
  ObjectRef window_controller() override;
  std::shared_ptr<QVMainWindowController> main_window_controller();
  std::shared_ptr<BrivaneDefaultsController> defaults_controller() override;
  std::shared_ptr<AppPathChecker> app_path_checker();
  // The checker's reason why an application path cannot convert (ConverterServices).
  std::string application_refusal(const std::string& application) override;
  ConversionTable conversion_table() override;
  std::shared_ptr<BrivaneSystemServiceProvider> service_provider();
  std::shared_ptr<ConverterConfig> converter_config() override;
  std::shared_ptr<ConversionController> converter();
  std::shared_ptr<UpdateController> sparkle_updater();
  std::shared_ptr<SparkleDelegate> sparkle_delegate();
  std::shared_ptr<MainMenu> main_menu_bar() const { return main_menu_; }

  // ---- ConverterServices ----
  std::shared_ptr<ScriptExecutor> script_executor() override;
  // Runs use executor instead of the office made here (tests, offices set up otherwise).
  void set_script_executor(std::shared_ptr<ScriptExecutor> executor);
  // The offices the window keeps between its runs.
  OfficeKeeper& office_keeper();
  // The window holds documents: the profile templates of the offices a run of them starts are
  // made in the background, unless they are made already, so that no run waits for them.
  void prepare_offices();
  // Starts the offices a run of the window's documents will start, in the background.
  void start_offices_ahead();
  // Ends the offices kept or starting (the window closes).
  void end_offices();
  AssistantStepper* assistant_stepper() override;

  // ---- Actions ----
  Value convert_files();
  void open_target_folder();
  void send_error_report();
  void restart_conversion();
  void open_document(const Value& sender = Value());
  void open_preferences(const Value& sender = Value());
  void check_for_updates(const Value& sender = Value());
  void order_front_standard_about_panel(const Value& sender = Value());
  // Open-file requests: one path, several paths, one path without a window.
  bool application_open_file(const std::string& path);
  void application_open_files(const std::vector<std::string>& paths);
  bool application_open_file_without_ui(const std::string& path);
  // An open-file request of a later start: one path or several.
  void open_files_request(const std::vector<std::string>& paths);
  // A later start without files: the main window comes to the front.
  void activate_window();

  // ---- Menu bar ----
  std::shared_ptr<MainMenu> build_menu();

  // The developer set-up: fills the file list from ./dev/test_docs, sets the target folder
  // ./dev/debug_out and shows the run page. Only reached in a developer build or when
  // BRIVANE_DEVELOPER_SETUP is set (at launch).
  void debug_setup();
  static bool is_debug_setup_enabled();

 private:
  std::shared_ptr<PreferencesWindowController> preferences_controller();
  void handle_launch_request();
  // The assistant's page of that step.
  std::shared_ptr<AssistantContentView> assistant_page(std::int64_t step);
  // The file table controller of the first page, whichever page shows.
  ObjectRef first_page_file_table();
  // The user's settings the offices are started with, in a form that compares equal when they
  // are the same.
  std::string office_settings_text();
  // Tells the offices the user's settings when they changed: the offices a run would no longer
  // start end, those it now starts join the ones started ahead (see OfficeKeeper).
  void follow_office_settings();
  // How many documents of the window the run gives each application, as its scripts group them.
  std::vector<ApplicationDocuments> documents_per_application();
  // Reads the settings file again, and has the offices follow it (see follow_office_settings).
  void read_settings();

  ServicesEntry* entry_;
  std::shared_ptr<QVMainWindowController> window_controller_;
  std::shared_ptr<BrivaneDefaultsController> defaults_controller_;
  std::shared_ptr<AppPathChecker> app_path_checker_;
  ConversionTable conversion_table_;
  std::shared_ptr<BrivaneSystemServiceProvider> service_provider_;
  std::shared_ptr<ConverterConfig> converter_config_;
  std::shared_ptr<ConversionController> converter_;
  std::shared_ptr<UpdateController> sparkle_updater_;
  std::shared_ptr<SparkleDelegate> sparkle_delegate_;
  std::shared_ptr<PreferencesWindowController> preferences_controller_;
  std::shared_ptr<ScriptExecutor> script_executor_;
  // The max_offices default the executor's offices were last set from.
  std::size_t offices_max_offices_ = 0;
  std::unique_ptr<OfficeKeeper> office_keeper_;
  Token defaults_observer_;
  std::unique_ptr<ConversionControllerOracle> oracle_;
  std::shared_ptr<MainMenu> main_menu_;
  std::string launch_mode_;
  std::vector<std::string> launch_paths_;
};

}  // namespace brivane
