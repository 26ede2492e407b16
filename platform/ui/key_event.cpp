#include "platform/ui/key_event.h"

#include <Qt>

#include "platform/ui/events.h"

namespace brivane {

std::uint16_t key_code_of_qt_key(int qt_key) {
  switch (qt_key) {
    case Qt::Key_Tab:
      return key_code::tab;
    case Qt::Key_Space:
      return key_code::space;
    case Qt::Key_Backspace:
      return key_code::delete_backward;
    case Qt::Key_Escape:
      return key_code::escape;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return key_code::return_key;
    case Qt::Key_Delete:
      return key_code::forward_delete;
    case Qt::Key_Home:
      return key_code::home;
    case Qt::Key_End:
      return key_code::end;
    case Qt::Key_PageUp:
      return key_code::page_up;
    case Qt::Key_PageDown:
      return key_code::page_down;
    case Qt::Key_Left:
      return key_code::left_arrow;
    case Qt::Key_Right:
      return key_code::right_arrow;
    case Qt::Key_Down:
      return key_code::down_arrow;
    case Qt::Key_Up:
      return key_code::up_arrow;
    default:
      return key_code::unknown;
  }
}

unsigned modifier_flags_of_qt(int qt_modifiers) {
  unsigned flags = 0;
  if (qt_modifiers & Qt::ShiftModifier) flags |= modifier_flags::shift;
  if (qt_modifiers & Qt::ControlModifier) flags |= modifier_flags::command;
  if (qt_modifiers & Qt::AltModifier) flags |= modifier_flags::option;
  if (qt_modifiers & Qt::MetaModifier) flags |= modifier_flags::control;
  return flags;
}

}  // namespace brivane
