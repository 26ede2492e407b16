#pragma once
// QVManagedStackView: a managed stack view built from a record: a horizontal row whose parts go to
// the trailing area. For the view type "confirm_button_pane" it adds a "cancel" and a "submit"
// button of its own. The factory's pane and stack-view creators build it.

#include <memory>
#include <string>

#include "lib/qv-managednsview/module/qv_nsstack_view_module.h"
#include "platform/ui/stack_view.h"

namespace brivane {

class QVManagedStackView : public StackView, public QVNSStackViewModule {
  BRIVANE_OBJECT(QVManagedStackView)

 public:
  static std::shared_ptr<QVManagedStackView> make() {
    return std::make_shared<QVManagedStackView>();
  }

  Object& module_host() const override { return const_cast<QVManagedStackView&>(*this); }
  std::string inspect() const override { return QVManagedNSView::inspect(); }
  using QVNSStackViewModule::add_subview;

  // The common initialiser, then the confirm buttons for a confirm pane.
  Object& init_with_config(const Value& record);
  // Enables or disables every part (nil counts as false).
  void set_enabled(const Value& enabled);
  void set_cancel_action(const std::string& action, Object* target);
  void set_submit_action(const std::string& action, Object* target);

 protected:
  void configure() override;

 private:
  void set_button_action(const char* name, const std::string& action, Object* target);
};

}  // namespace brivane
