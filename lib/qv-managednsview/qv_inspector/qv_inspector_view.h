#pragma once
// QVInspectorView: one collapsible section of an inspector: a vertical stack with the title bar
// on top and the content view directly below it. The content is taken out of the stack to hide
// it and put back to show it.
//
// The state lives in three places: the triangle's state (on: shown), the title bar's flag and
// the presence of the content view in the stack. The section's own answer comes from the
// triangle, and the section keeps the other two in step on every road: a click on the
// triangle, a mouse-up in the title bar, a call from any other caller, and a move to another
// superview (a collapsed section stays collapsed there).

#include <memory>
#include <optional>
#include <string>

#include "lib/qv-managednsview/module/qv_managed_nsview.h"
#include "lib/qv-managednsview/qv_inspector/qv_content_toggling.h"
#include "platform/ui/stack_view.h"

namespace brivane {

class QVInspectorContentView;
class QVInspectorTitlebar;

class QVInspectorView : public StackView, public QVManagedNSView, public QVContentToggling {
  BRIVANE_OBJECT(QVInspectorView)

 public:
  // A vertical section titled with the title's text form (nil gives the empty text); the stack
  // is filled when the section is first placed in a superview.
  static std::shared_ptr<QVInspectorView> create_with_title(const Value& title);
  QVInspectorView();

  Object& module_host() const override { return const_cast<QVInspectorView&>(*this); }
  std::string inspect() const override { return QVManagedNSView::inspect(); }
  using QVManagedNSView::add_subview;

  // "default title" until a title is given.
  const std::string& ui_title();
  void set_ui_title(const Value& title);
  // Made on first request and kept for the section's life.
  std::shared_ptr<QVInspectorTitlebar> titlebar();
  std::shared_ptr<QVInspectorContentView> content_view();

  // Whether the triangle is off.
  bool is_content_hidden();
  bool is_content_visible() { return !is_content_hidden(); }

  // Hides (true) or shows (false) the content; no flag means the opposite of the present state.
  // The triangle and the title bar's flag are brought in line with the new state.
  Value toggle_content(Object* sender, std::optional<bool> hidden) override;

 protected:
  // Runs at every change of superview, removal included.
  void view_did_move_to_superview() override;

 private:
  void configure() override;
  void show_content();
  void hide_content();
  void setup_constraints();

  std::optional<std::string> ui_title_;
  std::shared_ptr<QVInspectorTitlebar> titlebar_;
  std::shared_ptr<QVInspectorContentView> content_view_;
};

}  // namespace brivane
