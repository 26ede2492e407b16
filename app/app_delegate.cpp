#include "app/app_delegate.h"

#include <QCoreApplication>
#include <QDir>

#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "app/app_path_checker.h"
#include "app/assistant/conversion_alert_view.h"
#include "app/assistant/core/assistant_content_view.h"
#include "app/assistant/core/assistant_controller.h"
#include "app/brivane_system_service_provider.h"
#include "app/converter/conversion_controller.h"
#include "app/converter/conversion_controller_oracle.h"
#include "app/converter/converter_config.h"
#include "app/converter/filetype.h"
#include "app/converter/run_forecast.h"
#include "app/error_report_controller.h"
#include "app/office_keeper.h"
#include "app/preferences/brivane_defaults_controller.h"
#include "app/preferences/preferences_window_controller.h"
#include "app/qv_main_window_controller.h"
#include "app/shared_application.h"
#include "app/sparkle_delegate.h"
#include "app/update_controller.h"
#include "app/views/file_table_view/qv_file_data_object.h"
#include "app/views/focused_text_commands.h"
#include "app/views/menu_bar_builder.h"
#include "app/views/progress_bar_controller.h"
#include "lib/qv-managednsview/model/qv_config_object.h"
#include "lib/qv-managednsview/module/qv_localization_module.h"
#include "platform/foundation/bundle.h"
#include "platform/foundation/file_system.h"
#include "platform/foundation/user_defaults.h"
#include "platform/office/office_script_executor.h"
#include "platform/runtime/error.h"
#include "platform/runtime/text_forms.h"
#include "platform/system/services_entry.h"
#include "platform/system/workspace.h"
#include "platform/ui/alert.h"
#include "platform/ui/application.h"
#include "platform/ui/menu_item.h"
#include "platform/ui/open_panel.h"

namespace brivane {
namespace {

// The paths of a launch request against the folder Brivane was started in, "." and ".."
// resolved. The bytes stay as they are: a file name need not be UTF-8.
std::vector<std::string> absolute_paths(const std::vector<std::string>& paths) {
  std::error_code error;
  const std::string here = std::filesystem::current_path(error).string();
  std::vector<std::string> out;
  for (const auto& path : paths) {
    out.push_back(fs::standardized_path(path.starts_with('/') ? path : fs::join(here, path)));
  }
  return out;
}

using Self = AppDelegate;

// A menu command carried out on the focused text field.
std::pair<std::string, Action> text_command(const char* name) {
  return {name, [name](Object&, const Value& sender) {
            FocusedTextCommands::perform_command(name, sender);
            return Value();
          }};
}

std::vector<std::string> texts_of(const Value& list) {
  std::vector<std::string> texts;
  if (!list.is_list()) return texts;
  for (const Value& v : *list.as_list()) texts.push_back(brivane::to_s(v));
  return texts;
}

}  // namespace

const SelectorTable& AppDelegate::class_selectors() {
  static const SelectorTable table(
      &Object::class_selectors(),
      {{"application_did_finish_launching:", action(&Self::application_did_finish_launching)},
       {"application_will_terminate:", action(&Self::application_will_terminate)},
       {"application_should_terminate_after_last_window_closed:",
        action(&Self::application_should_terminate_after_last_window_closed)},
       {"window_controller",
        [](Object& o, const Value&) { return Value(static_cast<Self&>(o).window_controller()); }},
       {"app_path_checker",
        [](Object& o, const Value&) { return Value(static_cast<Self&>(o).app_path_checker()); }},
       // The result page reads the run's log through the converter.
       {"converter",
        [](Object& o, const Value&) { return Value(static_cast<Self&>(o).converter()); }},
       {"convert_files", action(&Self::convert_files)},
       {"open_target_folder", action(&Self::open_target_folder)},
       {"send_error_report", action(&Self::send_error_report)},
       {"restart_conversion", action(&Self::restart_conversion)},
       {"open_document:", action(&Self::open_document)},
       {"open_preferences:", action(&Self::open_preferences)},
       {"check_for_updates:", action(&Self::check_for_updates)},
       {"order_front_standard_about_panel:", action(&Self::order_front_standard_about_panel)},
       {"open_files_request:",
        [](Object& o, const Value& paths) {
          static_cast<Self&>(o).open_files_request(texts_of(paths));
          return Value();
        }},
       {"activate_window", action(&Self::activate_window)},
       // The Edit and Format commands the delegate carries out on the focused text field are
       // offered while that field can carry them out.
       {"validate_menu_item:",
        [](Object&, const Value& item) {
          const std::string action = MenuItem::action_of(item);
          return Value(!FocusedTextCommands::is_text_command(action) ||
                       FocusedTextCommands::can_perform(action));
        }},
       text_command("undo:"),
       text_command("redo:"),
       text_command("cut:"),
       text_command("copy:"),
       text_command("paste:"),
       text_command("paste_as_plain_text:"),
       text_command("delete:"),
       text_command("select_all:"),
       text_command("add_font_trait:"),
       text_command("modify_font:"),
       text_command("underline:"),
       text_command("align_left:"),
       text_command("align_center:"),
       text_command("align_right:")});
  return table;
}

AppDelegate::AppDelegate(ServicesEntry* entry) : entry_(entry) {
  oracle_ = std::make_unique<ConversionControllerOracle>(
      [this]() -> ConversionController& { return *converter(); });
  ConvertibilityOracle::install(oracle_.get());
  // Settings changed in the preferences take effect for the offices at once, unless a run is
  // using them: then when it ends.
  defaults_observer_ = NotificationCenter::default_center().add_observer(
      defaults_changed_notification, nullptr, [this](const Notification&) {
        if (office_keeper_ && !office_keeper_->is_running()) follow_office_settings();
      });
}

AppDelegate::~AppDelegate() {
  if (ConvertibilityOracle::installed() == oracle_.get()) ConvertibilityOracle::install(nullptr);
  // The offices end before anything they were started for.
  office_keeper_.reset();
}

// ---- Launch ----

void AppDelegate::application_did_finish_launching(const Value&) {
  build_menu();
  window_controller();
  defaults_controller()->setup_standard_defaults();
  if (entry_) service_provider()->register_provider(*entry_);
  if (is_debug_setup_enabled()) debug_setup();
  handle_launch_request();
}

void AppDelegate::application_will_terminate(const Value&) {
  end_offices();
}

void AppDelegate::set_launch_request(std::string mode, std::vector<std::string> paths) {
  launch_mode_ = std::move(mode);
  launch_paths_ = std::move(paths);
}

void AppDelegate::handle_launch_request() {
  if (launch_mode_ == "open_files") {
    open_files_request(absolute_paths(launch_paths_));
  } else if (launch_mode_ == "convert_files") {
    try {
      service_provider()->convert_file(absolute_paths(launch_paths_));
    } catch (const std::exception& e) {
      // This start is its own window: whoever started it reads which files are missing here.
      std::cout << "Error in convertFile: " << e.what() << std::endl;
      std::cerr << e.what() << std::endl;
    }
  }
  launch_mode_.clear();
  launch_paths_.clear();
}

// ---- The app-wide objects ----

ObjectRef AppDelegate::window_controller() {
  return main_window_controller();
}

std::shared_ptr<QVMainWindowController> AppDelegate::main_window_controller() {
  if (!window_controller_) window_controller_ = std::make_shared<QVMainWindowController>();
  return window_controller_;
}

std::shared_ptr<BrivaneDefaultsController> AppDelegate::defaults_controller() {
  if (!defaults_controller_) defaults_controller_ = std::make_shared<BrivaneDefaultsController>();
  return defaults_controller_;
}

std::shared_ptr<AppPathChecker> AppDelegate::app_path_checker() {
  if (!app_path_checker_) {
    // The check takes an application's name for the office the run starts for it.
    app_path_checker_ = std::make_shared<AppPathChecker>([this] {
      const auto office = std::dynamic_pointer_cast<OfficeScriptExecutor>(script_executor_);
      return office ? office->settings().executable : AppPathChecker::default_family_office();
    });
  }
  return app_path_checker_;
}

std::string AppDelegate::application_refusal(const std::string& application) {
  return app_path_checker()->refusal(application);
}

ConversionTable AppDelegate::conversion_table() {
  if (!conversion_table_) conversion_table_ = Filetype::yaml_filetypes();
  return conversion_table_;
}

std::shared_ptr<BrivaneSystemServiceProvider> AppDelegate::service_provider() {
  if (!service_provider_) service_provider_ = std::make_shared<BrivaneSystemServiceProvider>();
  return service_provider_;
}

std::shared_ptr<ConverterConfig> AppDelegate::converter_config() {
  if (!converter_config_) converter_config_ = std::make_shared<ConverterConfig>();
  return converter_config_;
}

std::shared_ptr<ConversionController> AppDelegate::converter() {
  if (!converter_) converter_ = std::make_shared<ConversionController>(*this);
  return converter_;
}

std::shared_ptr<UpdateController> AppDelegate::sparkle_updater() {
  if (!sparkle_updater_) sparkle_updater_ = std::make_shared<UpdateController>();
  return sparkle_updater_;
}

std::shared_ptr<SparkleDelegate> AppDelegate::sparkle_delegate() {
  if (!sparkle_delegate_) sparkle_delegate_ = std::make_shared<SparkleDelegate>();
  return sparkle_delegate_;
}

std::shared_ptr<PreferencesWindowController> AppDelegate::preferences_controller() {
  if (!preferences_controller_)
    preferences_controller_ = std::make_shared<PreferencesWindowController>();
  return preferences_controller_;
}

std::shared_ptr<ScriptExecutor> AppDelegate::script_executor() {
  if (!script_executor_) {
    // As many offices as the machine can keep busy; the user's default may ask for fewer.
    OfficeSettings settings;
    settings.offices = OfficeSettings::offices_for_machine(defaults_controller()->max_offices());
    set_script_executor(std::make_shared<OfficeScriptExecutor>(settings));
  }
  return script_executor_;
}

void AppDelegate::set_script_executor(std::shared_ptr<ScriptExecutor> executor) {
  // The office works while the window stays live: progress shows, and the run's input guard
  // drops what the user does to the window, all but quitting, which stops the run.
  auto office = std::dynamic_pointer_cast<OfficeScriptExecutor>(executor);
  if (office) office->set_wait_hook([] { QCoreApplication::processEvents(QEventLoop::AllEvents); });
  script_executor_ = std::move(executor);
  offices_max_offices_ = defaults_controller()->max_offices();
  office_keeper().set_warm(defaults_controller()->is_warm_offices());
  office_keeper().set_executor(std::move(office), office_settings_text());
}

OfficeKeeper& AppDelegate::office_keeper() {
  if (!office_keeper_) office_keeper_ = std::make_unique<OfficeKeeper>();
  return *office_keeper_;
}

std::string AppDelegate::office_settings_text() {
  auto defaults = defaults_controller();
  std::string text = std::to_string(defaults->max_offices()) + "\n" +
                     (defaults->is_warm_offices() ? "warm" : "cold") + "\n";
  const RecordRef paths = defaults->app_default_paths();  // kept alive for the loop
  for (const auto& [key, registered] : *paths) {
    text += brivane::to_s(defaults->value_for_key(key.text_or(""))) + "\n";
  }
  return text;
}

void AppDelegate::follow_office_settings() {
  // A run's offices follow the settings once it is over (its end calls here again).
  if (!office_keeper_ || office_keeper_->is_running()) return;
  auto settings = office_settings_text();
  if (office_keeper_->settings() == settings) return;
  auto defaults = defaults_controller();
  office_keeper_->set_warm(defaults->is_warm_offices());
  // The executor's offices follow max_offices only when it changes: what the machine can run
  // is measured once, not again each time other settings change (with offices running, it
  // would find less memory free).
  if (const auto max_offices = defaults->max_offices(); max_offices != offices_max_offices_) {
    offices_max_offices_ = max_offices;
    if (auto office = std::dynamic_pointer_cast<OfficeScriptExecutor>(script_executor_)) {
      office->set_offices(OfficeSettings::offices_for_machine(max_offices));
    }
  }
  office_keeper_->follow_settings(std::move(settings), documents_per_application());
}

std::vector<ApplicationDocuments> AppDelegate::documents_per_application() {
  return RunForecast(*converter()).documents_per_application(*converter_config());
}

void AppDelegate::read_settings() {
  // Edits of the settings file made by hand since take effect now, the offices' included.
  defaults_controller()->read_settings_file();
  follow_office_settings();
  script_executor();
}

void AppDelegate::prepare_offices() {
  read_settings();
  office_keeper().make_profile_templates_ahead(documents_per_application());
}

void AppDelegate::start_offices_ahead() {
  read_settings();
  if (!office_keeper().is_warm()) return;
  office_keeper().start_offices_ahead(documents_per_application());
}

void AppDelegate::end_offices() {
  if (office_keeper_) office_keeper_->end_offices();
}

AssistantStepper* AppDelegate::assistant_stepper() {
  if (!window_controller_) return nullptr;
  return window_controller_->assistant_controller().get();
}

std::shared_ptr<AssistantContentView> AppDelegate::assistant_page(std::int64_t step) {
  return main_window_controller()->assistant_controller()->subview_at(step);
}

ObjectRef AppDelegate::first_page_file_table() {
  auto page = assistant_page(AssistantStepper::add_files_step);
  if (!page) throw Error("AppDelegate: the assistant has no first page");
  Value table = page->perform("file_table_view_controller");
  if (!table.is_object()) throw Error("AppDelegate: the first page has no file table");
  return table.as_object();
}

// ---- Actions ----

Value AppDelegate::convert_files() {
  main_window_controller()->update_config();
  auto controller = converter();
  auto page =
      std::dynamic_pointer_cast<ConversionAlertView>(assistant_page(AssistantStepper::run_step));
  if (!page) throw Error("AppDelegate: the assistant has no conversion page");
  controller->set_progress_bar_controller(page->progress_bar_controller().get());
  read_settings();
  // The run's scripts share the offices; afterwards they wait for the next run or end.
  struct Run {
    AppDelegate& delegate;
    explicit Run(AppDelegate& d) : delegate(d) { delegate.office_keeper().run_begins(); }
    ~Run() {
      try {
        delegate.office_keeper().run_ended();
        delegate.follow_office_settings();
      } catch (const std::exception& error) {
        std::cout << "The offices could not be set up for the next run: " << error.what()
                  << std::endl;
      }
    }
  } run(*this);
  converter()->convert_fileobjects(converter_config());
  return Value();
}

void AppDelegate::open_target_folder() {
  const Value setting = cval("trg_dir");
  const std::string folder = setting.is_text() ? setting.as_text() : "";
  // Without a program to open folders the opener fails at once or soon after; either way the
  // user learns it, and where the files are.
  auto tell = [folder] {
    auto alert = ErrorReportController().new_alert();
    alert->set_message_text(QVLocalizationModule::loc_str("open_target_folder_failed %@", folder));
    alert->set_informative_text(QVLocalizationModule::loc_str("open_target_folder_no_program"));
    alert->run_modal();
  };
  if (!Workspace().open_folder(folder, tell)) tell();
}

void AppDelegate::send_error_report() {
  auto report = std::make_shared<ErrorReportController>();
  report->set_logger(converter()->logger());
  report->run();
}

void AppDelegate::restart_conversion() {
  converter_config()->reset();
  converter_.reset();
  first_page_file_table()->perform("clear_files");
  main_window_controller()->assistant_controller()->restart();
}

void AppDelegate::open_document(const Value&) {
  auto panel = OpenPanel::open_panel();
  panel->set_can_choose_directories(true);
  panel->set_allows_multiple_selection(true);
  if (panel->run_modal() != modal_response::ok) return;
  std::vector<Value> paths(panel->paths().begin(), panel->paths().end());
  // Exactly as a drop: the table takes the drop area's place and Next is enabled.
  first_page_file_table()->perform("handle_files_drop:", Value(make_list(std::move(paths))));
}

void AppDelegate::open_preferences(const Value&) {
  preferences_controller()->show_preferences_window();
}

void AppDelegate::check_for_updates(const Value& sender) {
  sparkle_updater()->check_for_updates(sender);
}

void AppDelegate::order_front_standard_about_panel(const Value&) {
  Alert about;
  about.set_alert_style(Alert::Style::informational);
  about.set_icon(Application::shared().application_icon_image());
  about.set_message_text(Bundle::main().name() + " " + Bundle::main().version());
  about.set_informative_text(QVLocalizationModule::loc_str("about_text"));
  about.run_modal();
}

bool AppDelegate::application_open_file(const std::string& path) {
  std::cout << "opening Brivane with " << path << std::endl;
  return false;
}

void AppDelegate::application_open_files(const std::vector<std::string>& paths) {
  std::vector<Value> list(paths.begin(), paths.end());
  std::cout << "openFiles " << brivane::inspect(Value(make_list(std::move(list)))) << std::endl;
  for (const auto& path : paths) std::cout << "\t open file " << path << std::endl;
}

bool AppDelegate::application_open_file_without_ui(const std::string& path) {
  std::cout << "openFileWithoutUI " << path << std::endl;
  // There is no conversion of a single file without the window, so the request is not served.
  return false;
}

void AppDelegate::open_files_request(const std::vector<std::string>& paths) {
  if (paths.size() == 1) {
    application_open_file(paths.front());
  } else if (!paths.empty()) {
    application_open_files(paths);
  }
}

void AppDelegate::activate_window() {
  if (window_controller_) window_controller_->window()->make_key_and_order_front();
}

// ---- Menu bar ----

std::shared_ptr<MainMenu> AppDelegate::build_menu() {
  main_menu_ = MenuBarBuilder(Bundle::main().info("CFBundleName")).build_menu();
  Application::shared().set_main_menu(main_menu_);
  SharedApplication::instance().set_main_menu(main_menu_);
  return main_menu_;
}

// ---- Developer set-up ----

bool AppDelegate::is_debug_setup_enabled() {
#ifdef BRIVANE_DEVELOPER_BUILD
  return true;
#else
  const char* flag = std::getenv("BRIVANE_DEVELOPER_SETUP");
  return flag && std::string(flag) == "1";
#endif
}

void AppDelegate::debug_setup() {
  const std::string source = QDir::current().absoluteFilePath("dev/test_docs").toStdString();
  const std::string output = QDir::current().absoluteFilePath("dev/debug_out").toStdString();
  QDir().mkdir(QString::fromStdString(output));
  auto assistant = main_window_controller()->assistant_controller();
  first_page_file_table()->perform("add_root_files:", Value(make_list({Value(source)})));
  (*converter_config())["trg_dir"]->set_value(output);
  (*converter_config())["copy_nonconvertible_files"]->set_value(true);
  assistant->set_step(AssistantStepper::run_step);
}

}  // namespace brivane
