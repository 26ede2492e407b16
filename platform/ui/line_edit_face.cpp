#include "platform/ui/line_edit_face.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>

#include "platform/ui/text_field.h"

namespace brivane {

LineEditFace::LineEditFace(TextField* owner) : owner_(owner) {}

bool LineEditFace::event(QEvent* event) {
  // A field that may not be edited ends no edit: Tab moves on and Return reaches the window.
  if (event->type() == QEvent::KeyPress && !isReadOnly()) {
    auto* key = static_cast<QKeyEvent*>(event);
    switch (key->key()) {
      case Qt::Key_Tab:
        if (owner_->command("insert_tab")) return true;
        owner_->edit_ended(TextField::EditEnd::tab_key);
        break;
      case Qt::Key_Backtab:
        if (owner_->command("insert_backtab")) return true;
        owner_->edit_ended(TextField::EditEnd::backtab_key);
        break;
      case Qt::Key_Return:
      case Qt::Key_Enter:
        if (!owner_->command("insert_newline")) owner_->edit_ended(TextField::EditEnd::return_key);
        // The field keeps its Return: it does not reach the window's default button.
        event->accept();
        return true;
      case Qt::Key_Escape:
        if (owner_->command("cancel_operation")) return true;
        break;
      default:
        break;
    }
  }
  return QLineEdit::event(event);
}

void LineEditFace::focusInEvent(QFocusEvent* event) {
  QLineEdit::focusInEvent(event);
  owner_->focus_entered();
}

void LineEditFace::focusOutEvent(QFocusEvent* event) {
  QLineEdit::focusOutEvent(event);
  // Another window or a pop-up taking the focus for a moment does not end the edit.
  if (event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason) {
    return;
  }
  // Qt has already made the widget that takes the focus the focus widget.
  const QWidget* next = QApplication::focusWidget();
  const bool to_text = next && next->testAttribute(Qt::WA_InputMethodEnabled);
  owner_->edit_ended(to_text ? TextField::EditEnd::focus_lost
                             : TextField::EditEnd::focus_to_control);
}

}  // namespace brivane
