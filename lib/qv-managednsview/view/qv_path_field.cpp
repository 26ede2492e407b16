#include "lib/qv-managednsview/view/qv_path_field.h"

#include <glob.h>
#include <sys/stat.h>

#include "platform/ui/alert.h"
#include "platform/ui/application.h"

namespace brivane {

const SelectorTable& QVPathField::class_selectors() {
  static const SelectorTable table(
      &QVTextField::class_selectors(),
      {{"check_filepath", brivane::action(&QVPathField::check_filepath)}});
  return table;
}

std::shared_ptr<QVPathField> QVPathField::make(const Value& record) {
  auto field = std::make_shared<QVPathField>();
  field->init_with_config(record);
  return field;
}

void QVPathField::configure() {
  QVTextField::configure();
  // The field answers its own editing, whatever delegate the record named.
  set_delegate(Value::borrowed(this));
}

std::optional<std::string> QVPathField::completion_for(const std::string& text) {
  std::string pattern = text;
  while (!pattern.empty() && std::isspace(static_cast<unsigned char>(pattern.back()))) {
    pattern.pop_back();
  }
  pattern += "*";
  // Listing order, not sorted; braces as the shell has them; no "~"; dot names only when spelt.
  glob_t found{};
  const int status = glob(pattern.c_str(), GLOB_NOSORT | GLOB_BRACE, nullptr, &found);
  std::optional<std::string> match;
  if (status == 0 && found.gl_pathc > 0) {
    match = found.gl_pathv[0];
    struct stat info {};
    if (stat(match->c_str(), &info) == 0 && S_ISDIR(info.st_mode) && match->back() != '/') {
      *match += "/";
    }
  }
  globfree(&found);
  return match;
}

bool QVPathField::do_command(std::string_view command) {
  if (command != "insert_tab") return false;
  if (auto match = completion_for(editor_text())) {
    set_editor_text(*match);
  } else {
    Application::beep();
  }
  // The Tab still does its usual work: the edit ends and the focus moves on.
  return false;
}

void QVPathField::set_accepts_text(std::function<bool(const std::string&)> accepts_text) {
  accepts_text_ = std::move(accepts_text);
}

bool QVPathField::is_valid_text() const {
  struct stat info {};
  if (stat(string_value().c_str(), &info) == 0) return true;
  return accepts_text_ && accepts_text_(string_value());
}

bool QVPathField::check_filepath() {
  if (is_valid_text()) return true;
  std::string details = loc_str("Please choose a valid file path.");
  if (!field_name_.empty())
    details = loc_str("invalid_path_field %@ %@", field_name_, string_value()) + "\n\n" + details;
  Alert alert;
  alert.set_message_text(loc_str("Invalid file path."));
  alert.set_informative_text(details);
  alert.run_modal();
  return false;
}

void QVPathField::text_did_end_editing(EditEnd how, bool changed) {
  if (changed) push_binding_value(binding_name::value);
  if (how == EditEnd::focus_to_control) {
    if (is_valid_text()) send_action();
    return;
  }
  if (!check_filepath()) return;
  send_action();
}

}  // namespace brivane
