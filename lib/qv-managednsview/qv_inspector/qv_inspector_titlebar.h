#pragma once
// QVInspectorTitlebar: the 20-point strip at the top of an inspector section: the section's
// disclosure triangle at the leading edge and its title in a semibold label beside it. A
// mouse-up anywhere on the bar collapses or expands the section as a click on the triangle
// does. The bar is the relay between the triangle and the section: it records the hidden flag
// and passes the request on to its superview (a QVContentToggling, normally the section).

#include <memory>
#include <string>

#include "lib/qv-managednsview/view/qv_managed_view.h"
#include "platform/ui/font.h"

namespace brivane {

class QVDiscloseTriangle;

class QVInspectorTitlebar : public QVManagedView {
  BRIVANE_OBJECT(QVInspectorTitlebar)

 public:
  // Configured at once: title "default_titlebar", the flag false, label and triangle (on) in
  // place and laid out.
  QVInspectorTitlebar();
  // A new bar showing the title's text form (nil gives the empty text).
  static std::shared_ptr<QVInspectorTitlebar> create_with_title(const Value& title);

  const std::string& ui_title() const { return ui_title_; }
  // Shows the text in the label and as the accessibility label and tool tip of the label and
  // the bar; the triangle takes it as its accessibility label.
  void set_ui_title(const Value& title);

  // The relay: records the flag, then asks the superview to hide or show the content, naming
  // the bar as the sender. Does not touch the triangle.
  Value toggle_content(bool hidden);
  // The bar's record of whether the section's content is hidden (not the bar's visibility:
  // the bar never hides itself).
  bool is_content_hidden() const { return hidden_; }
  // Keeps the record in step when the section's content was toggled by another road; sends
  // nothing.
  void record_content_hidden(bool hidden) { hidden_ = hidden; }

  std::shared_ptr<QVDiscloseTriangle> disclose_triangle();
  static std::shared_ptr<Font> title_font();

 protected:
  // Every mouse-up counts once, wherever it lands and whatever its click count.
  bool mouse_down(const MouseEvent& event) override { return true; }
  bool mouse_up(const MouseEvent& event) override;

 private:
  void configure() override;
  Value title_label_config() const;
  void setup_constraints();

  std::string ui_title_;
  bool hidden_ = false;
  std::shared_ptr<QVDiscloseTriangle> disclose_triangle_;
};

}  // namespace brivane
