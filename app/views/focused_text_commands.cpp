#include "app/views/focused_text_commands.h"

#include <QApplication>
#include <QLineEdit>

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
      if (font.pointSizeF() > 1) font.setPointSizeF(font.pointSizeF() - 1);
      break;
    default:
      return;
  }
  field.setFont(font);
}

void align(QLineEdit& field, Qt::Alignment horizontal) {
  field.setAlignment(horizontal | (field.alignment() & Qt::AlignVertical_Mask));
}

const std::map<std::string, Command, std::less<>>& commands() {
  static const std::map<std::string, Command, std::less<>> table{
      {"undo:", [](QLineEdit& f, std::int64_t) { f.undo(); }},
      {"redo:", [](QLineEdit& f, std::int64_t) { f.redo(); }},
      {"cut:", [](QLineEdit& f, std::int64_t) { f.cut(); }},
      {"copy:", [](QLineEdit& f, std::int64_t) { f.copy(); }},
      // A line field holds plain text only, so both pastes are the same.
      {"paste:", [](QLineEdit& f, std::int64_t) { f.paste(); }},
      {"paste_as_plain_text:", [](QLineEdit& f, std::int64_t) { f.paste(); }},
      {"delete:", [](QLineEdit& f, std::int64_t) { f.del(); }},
      {"select_all:", [](QLineEdit& f, std::int64_t) { f.selectAll(); }},
      {"add_font_trait:", change_font},
      {"modify_font:", change_font},
      {"align_left:", [](QLineEdit& f, std::int64_t) { align(f, Qt::AlignLeft); }},
      {"align_center:", [](QLineEdit& f, std::int64_t) { align(f, Qt::AlignHCenter); }},
      {"align_right:", [](QLineEdit& f, std::int64_t) { align(f, Qt::AlignRight); }},
  };
  return table;
}

}  // namespace

bool FocusedTextCommands::is_text_command(std::string_view action) {
  return commands().contains(action);
}

bool FocusedTextCommands::perform_command(std::string_view action, const Value& sender) {
  auto it = commands().find(action);
  auto* field = qobject_cast<QLineEdit*>(QApplication::focusWidget());
  if (it == commands().end() || !field) return false;
  auto* item = sender.object_as<MenuItem>();
  it->second(*field, item ? item->tag() : 0);
  return true;
}

}  // namespace brivane
