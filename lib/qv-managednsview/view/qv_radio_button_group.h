#pragma once
// QVRadioButtonGroup: a choice made of separate buttons, one per option, stacked from top to
// bottom: radio buttons (a radio group) or checkboxes (a checkbox group, button type switch).
// The value is a list of tags: the chosen button's, or every ticked box's in option order.
//
// The buttons are built when the group first enters a superview (or when they are first asked
// for). The group builds and reports through the managed-view capability, which the factory
// attaches to it. Disabling the group disables its buttons. Every assignment of the value, by the
// program or by a click, sets the buttons' states and reports the value under the group's
// notification name.

#include <memory>
#include <optional>
#include <vector>

#include "lib/qv-managednsview/module/qv_var_title_module.h"
#include "lib/qv-managednsview/view/qv_configurable_widget.h"
#include "platform/ui/button.h"
#include "platform/ui/control.h"

namespace brivane {

class QVRadioButtonGroup : public Control, public QVVarTitleModule, public QVConfigurableWidget {
  BRIVANE_OBJECT(QVRadioButtonGroup)
 public:
  using Cells = std::vector<std::shared_ptr<Button>>;

  QVRadioButtonGroup() = default;
  // Stores the record, takes its name and notification name, and takes a 300 x 300 frame. The
  // buttons are not built here.
  Object& init_with_config(const Value& record);
  static std::shared_ptr<QVRadioButtonGroup> make(const Value& record);

  std::string var_title() override { return QVVarTitleModule::var_title(); }

  // The buttons in option order; built first when there are none.
  const Cells& cells();
  // radio until set; a checkbox group is given checkbox (the platform's switch).
  ButtonType button_type() const { return button_type_.value_or(ButtonType::radio); }
  void set_button_type(ButtonType type) { button_type_ = type; }
  // Builds one button per option, registers each under its option's var_title, assigns the
  // record's value and lines the buttons up vertically.
  const Cells& setup_cells();

  // Assigns the value and answers it.
  Value set_value_kvc(const Value& value);
  // A single value is taken as a list of one; the buttons whose tag the list holds go on, the
  // others off; then the record's action is sent and the value reported.
  void set_value(const Value& value);
  // The stored list of tags; nil before the buttons are built.
  const Value& value() const { return value_; }
  // The action of every button: the user clicked one.
  void handle_value_change();

  // Change only the states of the buttons with the tag; nothing is stored, sent or reported.
  const Cells& deselect_cell_with_tag(std::int64_t tag);
  const Cells& select_cell_with_tag(std::int64_t tag);
  // The first button that is on; when none is, the first button is turned on. nullptr for a
  // group without buttons.
  std::shared_ptr<Button> selected_cell();

  // The stored list; setting it from the program sets the states and stores it, sending nothing.
  Value object_value() const override { return value_; }
  void set_object_value(const Value& value) override;

  Value value_for_binding(const std::string& binding) const override;
  void set_value_for_binding(const std::string& binding, const Value& value) override;

 protected:
  void view_did_move_to_superview() override;

 private:
  std::shared_ptr<Button> create_radiobutton_cell(const Value& option, std::size_t index);
  Value ticked_tags() const;
  // The capability the group builds and reports through.
  QVManagedNSView& capability();

  std::optional<Cells> cells_;
  std::optional<ButtonType> button_type_;
  Value value_;
};

}  // namespace brivane
