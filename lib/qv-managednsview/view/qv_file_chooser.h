#pragma once
// QVFileChooser: a control for one file-system path: a caption ("label"), a path field
// ("pathfield") and a button ("choose_button") that opens the open panel, on one row. Its value is
// the path field's text. A path confirmed in the panel is reported at once; a typed path is
// reported when the edit ends on an existing item. Each report is the record {key: the chooser's
// var_title, value: the path} under the chooser's notification name.
//
// Callers build it themselves (the factory has no view type for it):
//   auto chooser = std::make_shared<QVFileChooser>();
//   chooser->init_with_config(record);   // ui_title, value, var_title, notification_name

#include <memory>
#include <string>

#include "lib/qv-managednsview/module/qv_localization_module.h"
#include "lib/qv-managednsview/module/qv_managed_nsview.h"
#include "platform/ui/control.h"

namespace brivane {

class QVPathField;

class QVFileChooser : public Control, public QVManagedNSView, public QVLocalizationModule {
  BRIVANE_OBJECT(QVFileChooser)
 public:
  QVFileChooser() = default;
  Object& module_host() const override { return const_cast<QVFileChooser&>(*this); }
  std::string inspect() const override { return QVManagedNSView::inspect(); }
  using QVManagedNSView::add_subview;

  // The current path: the path field's text, or the configured path before the field exists.
  std::string value();
  // nil enables the opposite of the current state; a button enables when it is on; anything else
  // enables unless it is nil or false.
  void toggle_state(const Value& sender = Value());
  // Reports the chooser's own name and path, whatever the sender.
  void pathfield_changed(const Value& sender = Value());
  // Shows the path in the field and reports it once, when it names an existing item; otherwise
  // the invalid-path alert is shown and nothing is reported.
  void set_filepath(const std::string& path);
  // Runs the open panel at the current path. Answers the chosen path after a confirmed choice
  // (which is reported once), false after a cancel (nothing changes).
  Value choose_path();
  // nullptr before the chooser is configured.
  std::shared_ptr<QVPathField> pathfield();
  // Gives the path field the keyboard focus.
  bool become_first_responder();
  // The width the caption's text needs.
  double caption_text_width();
  // The caption takes exactly width, its text against the field: choosers stacked in a form
  // then start their fields at one place.
  void set_caption_width(double width);

 protected:
  void configure() override;
  // The button and the field follow the state; the caption only changes its colour.
  void apply_enabled(bool enabled) override;

 private:
  std::string default_path();
  RecordRef label_config();
  RecordRef pathfield_config();
  RecordRef create_button_config();
  void constrain_views();
};

}  // namespace brivane
