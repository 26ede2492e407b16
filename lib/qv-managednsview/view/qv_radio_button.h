#pragma once
// QVRadioButton: the older single-choice control: one column of radio buttons, one per option,
// of which one is selected. Its value is the tag last assigned or chosen; every assignment sends
// the control's action, also when the selection does not change. Building one writes a
// deprecation warning: QVRadioButtonGroup serves radio and checkbox groups.

#include <memory>

#include "lib/qv-managednsview/module/qv_var_title_module.h"
#include "lib/qv-managednsview/view/qv_configurable_widget.h"
#include "platform/ui/matrix.h"

namespace brivane {

class QVRadioButton : public Matrix, public QVVarTitleModule, public QVConfigurableWidget {
  BRIVANE_OBJECT(QVRadioButton)
 public:
  QVRadioButton() = default;
  // Prints the deprecation line, stores the record, takes its name and notification name, builds
  // one row per option in a 200 x 200 frame, then configures.
  Object& init_with_config(const Value& record);
  static std::shared_ptr<QVRadioButton> make(const Value& record);

  std::string var_title() override { return QVVarTitleModule::var_title(); }

  Value set_value_kvc(const Value& value);
  // Stores the tag, selects the row that carries it when the selected row's tag differs, and
  // sends the control's action.
  void set_value(const Value& tag);
  const Value& value() const { return value_; }
  // The action of every row: the user chose the selected row.
  void handle_value_change();

  Value value_for_binding(const std::string& binding) const override;
  void set_value_for_binding(const std::string& binding, const Value& value) override;

 protected:
  void configure() override;
  // The chosen row's own action (handle_value_change) does the reporting.
  void user_did_change_value() override;

 private:
  Value value_;
};

}  // namespace brivane
