#pragma once
// What views are told about keys: the platform's hardware key codes for the keys the program
// reacts to, and the modifiers held.

#include <cstdint>
#include <string>

namespace brivane {

// Key codes of a standard keyboard, as the platform numbers them.
namespace key_code {
inline constexpr std::uint16_t tab = 48;
inline constexpr std::uint16_t space = 49;
inline constexpr std::uint16_t delete_backward = 51;  // Backspace
inline constexpr std::uint16_t escape = 53;
inline constexpr std::uint16_t return_key = 36;
inline constexpr std::uint16_t forward_delete = 117;
inline constexpr std::uint16_t home = 115;
inline constexpr std::uint16_t end = 119;
inline constexpr std::uint16_t page_up = 116;
inline constexpr std::uint16_t page_down = 121;
inline constexpr std::uint16_t left_arrow = 123;
inline constexpr std::uint16_t right_arrow = 124;
inline constexpr std::uint16_t down_arrow = 125;
inline constexpr std::uint16_t up_arrow = 126;
inline constexpr std::uint16_t unknown = 0xffff;
}  // namespace key_code

struct KeyEvent {
  std::uint16_t key_code = key_code::unknown;
  std::string characters;  // the text the key types, "" for none
  unsigned modifiers = 0;  // modifier_flags (events.h)
  bool is_repeat = false;
};

// The key code of a Qt key (Qt::Key), key_code::unknown for keys without one here.
std::uint16_t key_code_of_qt_key(int qt_key);
// The modifier_flags (events.h) of Qt's keyboard modifiers (Qt::KeyboardModifiers as an int):
// Control is the command key, as on the platform's keyboards Ctrl takes its place.
unsigned modifier_flags_of_qt(int qt_modifiers);

}  // namespace brivane
