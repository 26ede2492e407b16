#pragma once
// QVPopUpButton: a single choice among tagged options, shown as a pop-up list. Its value is the
// tag last assigned or chosen. Every assignment sends the pop-up's action, also when the
// selection does not change; a choice of the user sends it once, twice when the value is bound
// (the choice is written to the bound key path first).

#include <memory>

#include "lib/qv-managednsview/view/qv_configurable_widget.h"
#include "platform/ui/pop_up_button.h"

namespace brivane {

class QVPopUpButton : public PopUpButton, public QVConfigurableWidget {
  BRIVANE_OBJECT(QVPopUpButton)
 public:
  QVPopUpButton() = default;
  // Stores the record, takes a 200 x 200 frame and configures: action and target from the record,
  // one item per option (ui_title, tag), then the record's value (0 when it gives no tag).
  Object& init_with_config(const Value& record);
  static std::shared_ptr<QVPopUpButton> make(const Value& record);
  // One entry of a record's options: the item's title, its name and the tag it stands for.
  static RecordRef option(const std::string& ui_title, const std::string& var_title,
                          std::int64_t tag);

  // Assigns the value and answers it.
  Value set_value_kvc(const Value& value);
  // Stores the tag, selects the item that carries it when the selection differs, and sends the
  // pop-up's action; answers whether it was delivered.
  bool set_value(const Value& tag);
  const Value& value() const { return value_; }
  // The action of every item: the user chose the selected item.
  void handle_value_change();

  // The bound value is pushed in as an assignment; the value written back is the chosen tag.
  Value value_for_binding(const std::string& binding) const override;
  void set_value_for_binding(const std::string& binding, const Value& value) override;

 protected:
  void configure() override;
  // The chosen item's own action (handle_value_change) does the reporting.
  void user_did_change_value() override;

 private:
  Value value_;
};

// A record's option list; throws an Error naming the control when it has none.
ListRef options_of(const Value& record, const std::string& control);
// The tag an option gives: its integer form, or nullopt when it has none.
std::optional<std::int64_t> option_tag(const Value& option);
// The first value of a single-choice control: the record's value when it is a tag, else 0 (a
// record without one, or with the factory's text placeholder).
Value initial_tag(const Value& value);

}  // namespace brivane
