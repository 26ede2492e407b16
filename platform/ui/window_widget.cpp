/*
 * Turns Qt's close and key events into calls on the owning window and its buttons. A close event
 * asks the owner, notifies it and then tells the application, while Return and Escape look for a
 * matching button in the content view. Calls into program code run inside run_event_entry().
 */
#include "platform/ui/window_widget.h"

#include <QCloseEvent>
#include <QKeyEvent>

#include <string>

#include "platform/ui/application.h"
#include "platform/ui/button.h"
#include "platform/ui/deferred_release.h"
#include "platform/ui/event_entry.h"
#include "platform/ui/window.h"

namespace brivane {

WindowWidget::WindowWidget(Window* owner) : QWidget(nullptr, Qt::Window), owner_(owner) {}

void WindowWidget::closeEvent(QCloseEvent* event) {
  if (!owner_) return;
  // Starts as refusal, so a failure before the answer arrives leaves the window open.
  bool may_close = false;
  // A failing delegate keeps the window open rather than leaving it half closed.
  run_event_entry("Window close", [&] {
    may_close = owner_->should_close();
    if (may_close) owner_->will_close();
  });
  if (!may_close) {
    event->ignore();
    return;
  }
  event->accept();
  Window* window = owner_;
  run_event_entry("Window close", [&] { Application::shared().window_did_close(*window); });
}

namespace {

// Searches depth first, so the first match in subview order wins. A hidden view ends the search of
// its whole subtree; a disabled button is passed over.
Button* button_with_key(View& view, const std::string& key) {
  auto* button = dynamic_cast<Button*>(&view);
  if (button && button->key_equivalent() == key && button->is_enabled() && !button->is_hidden()) {
    return button;
  }
  if (view.is_hidden()) return nullptr;
  for (const auto& sub : view.subviews()) {
    if (Button* found = button_with_key(*sub, key)) return found;
  }
  return nullptr;
}

}  // namespace

void WindowWidget::keyPressEvent(QKeyEvent* event) {
  std::string key;
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) key = "\r";
  if (event->key() == Qt::Key_Escape) key = "\x1b";
  Button* button = nullptr;
  if (owner_ && !key.empty() && owner_->content_view()) {
    button = button_with_key(*owner_->content_view(), key);
  }
  if (!button) {
    QWidget::keyPressEvent(event);
    return;
  }
  event->accept();
  // The click may drop the last other reference to the button, so this one holds it until the
  // event is over.
  auto keep = button->weak_from_this().lock();
  run_event_entry("Button key equivalent", [&] { button->perform_click(); });
  release_after_event(std::move(keep));
}

}  // namespace brivane
