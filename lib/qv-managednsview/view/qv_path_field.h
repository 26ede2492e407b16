#pragma once
// QVPathField: a text field for a file-system path. Tab completes the typed text against the file
// system; when the user ends an edit (Return, Tab, or moving on to another field) the field
// checks that its text names an existing item, shows the invalid-path alert when it does not,
// and sends its action only when it does. A click on a button while the field is being edited
// raises no alert: the button's own action follows, and the action is sent only for a valid text.

#include <functional>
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

  // True when the text is valid; otherwise shows the invalid-path alert, naming the field, and
  // answers false.
  bool check_filepath();
  // Valid: an item of any kind exists at the text, taken literally (relative to the current
  // folder, no "~"), or the text is one that accepts_text answers true for.
  bool is_valid_text() const;
  // Texts that are valid without naming an item (an application name, for one).
  void set_accepts_text(std::function<bool(const std::string&)> accepts_text);
  // The field's name in the alert, as its caption shows it.
  void set_field_name(std::string name) { field_name_ = std::move(name); }
  // The first item the shell-style pattern text + "*" matches, with "/" after a folder; nullopt
  // when nothing matches. Trailing white space of the text is dropped first.
  static std::optional<std::string> completion_for(const std::string& text);

 protected:
  void configure() override;
  bool do_command(std::string_view command) override;
  void text_did_end_editing(EditEnd how, bool changed) override;

 private:
  std::function<bool(const std::string&)> accepts_text_;
  std::string field_name_;
};

}  // namespace brivane
