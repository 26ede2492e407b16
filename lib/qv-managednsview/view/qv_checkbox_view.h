#pragma once
// QVCheckboxView: a two-state switch titled with its record's ui_title. Its value is its state, 1
// (on) or 0 (off); a click and checkbox_state= both report it.

#include <memory>

#include "lib/qv-managednsview/view/qv_configurable_widget.h"
#include "platform/ui/button.h"

namespace brivane {

class QVCheckboxView : public Button, public QVConfigurableWidget {
  BRIVANE_OBJECT(QVCheckboxView)
 public:
  QVCheckboxView() : Button("", ButtonType::checkbox) {}
  // Keys: imageposition, ui_title (nil gives the empty title). A new box is off.
  static std::shared_ptr<QVCheckboxView> make(const Value& record);

  // Off for nil, false and the number 0; a text counts as on only when it is "true" in any case;
  // on for anything else. Then reports the state under the box's notification name, also when it
  // did not change.
  void set_checkbox_state(const Value& value);
  // The truth a value of checkbox_state= stands for.
  static bool is_checked_value(const Value& value);

 protected:
  void configure() override;
};

}  // namespace brivane
