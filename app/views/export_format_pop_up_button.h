#pragma once
// ExportFormatPopUpButton: the one-choice pop-up of the single-page view over the converter
// setting export_formats, which holds a list of target-format tags. It shows the first tag of the
// list and answers its choice as a list of that one tag: through its value binding and in its
// change reports, so whatever the settings store stays a list the engine can plan from.
//
// Showing the setting is not a change of the user: a bound or initial value is shown without
// sending the action, so a list of several tags is never cut down to its first one merely by
// being shown.

#include <memory>

#include "lib/qv-managednsview/view/qv_pop_up_button.h"

namespace brivane {

class ExportFormatPopUpButton : public QVPopUpButton {
  BRIVANE_OBJECT(ExportFormatPopUpButton)
 public:
  // Built from the record as its base is; the record's value (a tag or a list of tags) is shown
  // without a report.
  static std::shared_ptr<ExportFormatPopUpButton> make(const Value& record);

  // The first tag of a list (nil for an empty one); anything else is taken as the tag itself.
  static Value first_tag(const Value& formats);
  // The choice as the setting holds it: a list of the selected item's tag.
  Value formats() const;
  // Shows the first tag of formats (a list or a tag) without sending the action.
  void show_formats(const Value& formats);

  Value value_for_binding(const std::string& binding) const override;
  void set_value_for_binding(const std::string& binding, const Value& value) override;
};

}  // namespace brivane
