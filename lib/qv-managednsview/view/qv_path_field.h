#pragma once
// QVPathField: a text field for a file-system path. Tab completes the typed text against the file
// system; when an edit ends the field checks that its text names an existing item, shows the
// invalid-path alert when it does not, and sends its action only when it does.

#include <memory>
#include <string>

#include "lib/qv-managednsview/module/qv_localization_module.h"
#include "lib/qv-managednsview/view/qv_text_field.h"

namespace brivane {

class QVPathField : public QVTextField, public QVLocalizationModule {
  BRIVANE_OBJECT(QVPathField)
 public:
  QVPathField() = default;
  static std::shared_ptr<QVPathField> make(const Value& record);

  // True when an item of any kind exists at the text, taken literally (relative to the current
  // folder, no "~"); otherwise shows the invalid-path alert and answers false.
  bool check_filepath();
  // The first item the shell-style pattern text + "*" matches, with "/" after a folder; nullopt
  // when nothing matches. Trailing white space of the text is dropped first.
  static std::optional<std::string> completion_for(const std::string& text);

 protected:
  void configure() override;
  bool do_command(std::string_view command) override;
  void text_did_end_editing(EditEnd how, bool changed) override;
};

}  // namespace brivane
