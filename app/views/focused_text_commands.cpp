/*
 * Looks up a menu action by name in one table and runs the matching function on the line edit that
 * has the keyboard focus. can_perform and perform_command each find the table entry and the
 * focused field anew, so nothing is remembered between them and the focus may move in between.
 * perform_command does not consult the entry's is_possible test; a caller that wants it asks
 * can_perform beforehand.
 */
#include "app/views/focused_text_commands.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMimeData>

#include <functional>
#include <map>

#include "app/views/menu_bar_builder.h"
#include "platform/ui/menu_item.h"

namespace brivane {
namespace {

using Command = std::function<void(QLineEdit&, std::int64_t tag)>;

void change_font(QLineEdit& field, std::int64_t tag) {
  QFont font = field.font();
  switch (tag) {
    case font_command_tag::bold:
      font.setBold(!font.bold());
      break;
    case font_command_tag::italic:
      font.setItalic(!font.italic());
      break;
    case font_command_tag::bigger:
      font.setPointSizeF(font.pointSizeF() + 1);
      break;
    case font_command_tag::smaller:
      // 2 becomes 1 and 1 stays, so the size remains above zero, as setPointSizeF needs.
      if (font.pointSizeF() > 1) font.setPointSizeF(font.pointSizeF() - 1);
      break;
    default:
      return;
  }
  field.setFont(font);
}

void underline(QLineEdit& field) {
  QFont font = field.font();
  font.setUnderline(!font.underline());
  field.setFont(font);
}

void align(QLineEdit& field, Qt::Alignment horizontal) {
  // Replaces the horizontal part and keeps the vertical one: a field aligned left and vertically
  // centred becomes right and vertically centred when Qt::AlignRight is passed.
  field.setAlignment(horizontal | (field.alignment() & Qt::AlignVertical_Mask));
}

// A command, and when the field can carry it out.
struct TextCommand {
  Command perform;
  std::function<bool(const QLineEdit&)> is_possible;
};

bool is_editable(const QLineEdit& f) {
  return !f.isReadOnly();
}
bool has_selection(const QLineEdit& f) {
  return f.hasSelectedText();
}
bool can_cut(const QLineEdit& f) {
  // Outside the Normal echo mode, as in a password field, cutting is not offered, so hidden text
  // does not reach the clipboard this way.
  return is_editable(f) && has_selection(f) && f.echoMode() == QLineEdit::Normal;
}
bool can_paste(const QLineEdit& f) {
  const QMimeData* data = QApplication::clipboard()->mimeData();
  return is_editable(f) && data && data->hasText();
}

const std::map<std::string, TextCommand, std::less<>>& commands() {
  // Built at the first call and then shared. std::less<> lets find and contains take a string_view
  // without making a std::string. The entries add_font_trait: and modify_font: share change_font
  // because the tag tells their menu items apart; the other functions ignore the tag.
  static const std::map<std::string, TextCommand, std::less<>> table{
      {"undo:", {[](QLineEdit& f, std::int64_t) { f.undo(); }, &QLineEdit::isUndoAvailable}},
      {"redo:", {[](QLineEdit& f, std::int64_t) { f.redo(); }, &QLineEdit::isRedoAvailable}},
      {"cut:", {[](QLineEdit& f, std::int64_t) { f.cut(); }, can_cut}},
      {"copy:",
       {[](QLineEdit& f, std::int64_t) { f.copy(); },
        [](const QLineEdit& f) { return has_selection(f) && f.echoMode() == QLineEdit::Normal; }}},
      // A line field holds plain text only, so both pastes are the same.
      {"paste:", {[](QLineEdit& f, std::int64_t) { f.paste(); }, can_paste}},
      {"paste_as_plain_text:", {[](QLineEdit& f, std::int64_t) { f.paste(); }, can_paste}},
      {"delete:",
       {[](QLineEdit& f, std::int64_t) { f.del(); },
        [](const QLineEdit& f) { return is_editable(f) && has_selection(f); }}},
      {"select_all:",
       {[](QLineEdit& f, std::int64_t) { f.selectAll(); },
        [](const QLineEdit& f) { return !f.text().isEmpty(); }}},
      {"add_font_trait:", {change_font, is_editable}},
      {"modify_font:", {change_font, is_editable}},
      {"underline:", {[](QLineEdit& f, std::int64_t) { underline(f); }, is_editable}},
      {"align_left:", {[](QLineEdit& f, std::int64_t) { align(f, Qt::AlignLeft); }, is_editable}},
      {"align_center:",
       {[](QLineEdit& f, std::int64_t) { align(f, Qt::AlignHCenter); }, is_editable}},
      {"align_right:", {[](QLineEdit& f, std::int64_t) { align(f, Qt::AlignRight); }, is_editable}},
  };
  return table;
}

QLineEdit* focused_field() {
  // Null when nothing has the focus or when the focused widget is not a line edit.
  return qobject_cast<QLineEdit*>(QApplication::focusWidget());
}

}  // namespace

bool FocusedTextCommands::is_text_command(std::string_view action) {
  return commands().contains(action);
}

bool FocusedTextCommands::can_perform(std::string_view action) {
  auto it = commands().find(action);
  QLineEdit* field = focused_field();
  return it != commands().end() && field && field->isEnabled() && it->second.is_possible(*field);
}

bool FocusedTextCommands::perform_command(std::string_view action, const Value& sender) {
  auto it = commands().find(action);
  QLineEdit* field = focused_field();
  if (it == commands().end() || !field) return false;
  auto* item = sender.object_as<MenuItem>();
  // A sender that is not a menu item counts as tag 0. The answer is true even if the command
  // changed nothing in the field.
  it->second.perform(*field, item ? item->tag() : 0);
  return true;
}

}  // namespace brivane
