#pragma once
// QVButtonPane: a row of buttons: a horizontal stack view whose parts go to the trailing area in
// the order they are added. For the view type "confirm_button_pane" it adds a "cancel" and, after
// it, a "submit" button of its own. The factory's "button_pane", "confirm_button_pane" and
// "stack_view" creators build it; it takes the managed-view capability by class, so the factory
// leaves it as it was built.

#include <memory>
#include <string>

#include "lib/qv-managednsview/module/qv_localization_module.h"
#include "lib/qv-managednsview/module/qv_nsstack_view_module.h"
#include "platform/ui/control.h"
#include "platform/ui/stack_view.h"

namespace brivane {

class QVButtonPane : public StackView, public QVLocalizationModule, public QVNSStackViewModule {
  BRIVANE_OBJECT(QVButtonPane)

 public:
  static std::shared_ptr<QVButtonPane> make() { return std::make_shared<QVButtonPane>(); }

  Object& module_host() const override { return const_cast<QVButtonPane&>(*this); }
  std::string inspect() const override { return QVManagedNSView::inspect(); }
  using QVNSStackViewModule::add_subview;

  // The common initialiser (nested views first), then the confirm buttons for a confirm pane.
  Object& init_with_config(const Value& record);
  // The button sends its current action to its current target, as a click does; answers whether
  // it was delivered. Throws when the pane has no such button.
  bool submit();
  bool cancel();
  // One record or a list of them, built and added after the parts already there; yields the
  // pane's contained views.
  Value add_button_from_config(const Value& records);
  // Enables or disables every part (nil counts as false).
  void set_enabled(const Value& enabled);
  // A target of nothing lets the action go along the responder chain. Throws when the pane has
  // no such button.
  void set_cancel_action(const std::string& action, Object* target);
  void set_submit_action(const std::string& action, Object* target);
  // The records of the two confirm buttons, made anew at every call.
  RecordRef cancel_conf();
  RecordRef submit_conf();

 protected:
  void configure() override;

 private:
  Control& button_named(const char* name);
};

}  // namespace brivane
