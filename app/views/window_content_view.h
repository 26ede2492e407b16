#pragma once
// WindowContentView: the whole set-up of a conversion on one page, an alternative to the
// five-page assistant: a heading over the file area, a checkbox that switches the target-folder
// chooser (and the folder-structure option with it) on and off, the chooser, the option, a
// separator, the export-format choice and a Go button. Its controls edit the converter's
// settings through value bindings and through "config_changed" change records, as the
// assistant's pages do.
//
// It answers what the shell asks of the page the main window shows (file_table_view_controller,
// a "go_button"), but no window of the application shows it. The Go button starts disabled and
// nothing here enables it: a window that shows the page decides what Go starts.
//
//   auto page = WindowContentView::make();   // sized by whoever places it

#include <memory>
#include <optional>
#include <string>

#include "app/connectors_module.h"
#include "lib/qv-managednsview/module/qv_localization_module.h"
#include "lib/qv-managednsview/view/qv_managed_view.h"

namespace brivane {

class FileTableViewController;
class QVFileChooser;
class QVFileTableView;

class WindowContentView : public QVManagedView,
                          public ConnectorsModule,
                          public QVLocalizationModule {
  BRIVANE_OBJECT(WindowContentView)

 public:
  // A page built completely: its views, bindings, first state and constraints.
  static std::shared_ptr<WindowContentView> make();

  // Builds and registers the contained views, then binds those named after settings.
  void init_views();
  // Always "config_changed", the name the converter's settings take change records under.
  std::optional<std::string> notification_name() const override {
    return std::string("config_changed");
  }
  // The chooser follows the sender (nil flips it, a button's state sets it, anything else keeps
  // it) and the folder-structure option follows the chooser; then a sender that carries a view
  // name reports itself.
  void toggle_target_state(const Value& sender = Value());

  // Made on the first request and kept; its container is the contained view "file_table_view".
  std::shared_ptr<FileTableViewController> file_table_view_controller();
  // A table of the page's own, made on the first request and kept. The page does not show it:
  // the file area above is the controller's.
  std::shared_ptr<QVFileTableView> file_table_view();

  // Whoever shows the page may keep anything here; the page never reads it.
  const Value& controller() const { return controller_; }
  void set_controller(const Value& controller) { controller_ = controller; }

 protected:
  void init() override;
  // The export-format pop-up bridges the setting's list and its own single choice.
  std::shared_ptr<View> create_popupbutton(const Value& record) override;

 private:
  void configure_views();
  void constrain_views();
  void setup_bindings();
  std::shared_ptr<QVFileChooser> trg_dir_view();

  RecordRef src_label_config() const;
  RecordRef go_button_config() const;
  RecordRef use_target_other_than_source_checkbox_config() const;
  RecordRef rebuild_struct_checkbox_config() const;
  RecordRef export_format_label_config() const;
  RecordRef horizontal_line_config();
  RecordRef export_format_config() const;

  std::shared_ptr<FileTableViewController> file_table_view_controller_;
  std::shared_ptr<QVFileTableView> file_table_view_;
  std::shared_ptr<QVFileChooser> trg_dir_view_;
  std::optional<int> hl_id_;
  Value controller_;
};

}  // namespace brivane
