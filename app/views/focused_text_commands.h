#pragma once
// FocusedTextCommands: the Edit and Format commands of the menu bar, carried out on the text
// field that has keyboard focus: undo, redo, cut, copy, paste (also as plain text), delete,
// select all; bold, italic, bigger, smaller (told apart by the menu item's tag), underline;
// left, centred and right alignment. Without a focused text field a command does nothing, and
// the menu offers a command only while the field can carry it out (Copy needs a selection,
// Paste an editable field and text on the clipboard, ...).

#include <string_view>

#include "platform/runtime/value.h"

namespace brivane {

class FocusedTextCommands {
 public:
  // Whether action is one of these commands.
  static bool is_text_command(std::string_view action);
  // Whether the focused text field can carry out the command now.
  static bool can_perform(std::string_view action);
  // Carries out the command for the sender (a menu item; its tag chooses the font change).
  // Answers whether a focused text field took it.
  static bool perform_command(std::string_view action, const Value& sender);
};

}  // namespace brivane
