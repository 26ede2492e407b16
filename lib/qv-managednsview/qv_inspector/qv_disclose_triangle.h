#pragma once
// QVDiscloseTriangle: the disclosure triangle at the leading edge of an inspector section's title
// bar. Its state is the section's record of visibility (on: the content is shown); a click flips
// it and asks the view holding the triangle to hide (true) or show (false) the content by
// sending it "toggle_content:" with that flag. Setting the state from code sends nothing.

#include "lib/qv-managednsview/module/qv_managed_nsview.h"
#include "platform/ui/button.h"

namespace brivane {

class QVDiscloseTriangle : public Button, public QVManagedNSView {
  BRIVANE_OBJECT(QVDiscloseTriangle)

 public:
  // On, titleless, push-on/push-off, its own target; no frame (the title bar's layout sizes it).
  QVDiscloseTriangle();

  Object& module_host() const override { return const_cast<QVDiscloseTriangle&>(*this); }
  std::string inspect() const override { return QVManagedNSView::inspect(); }
  using QVManagedNSView::add_subview;

  // Back to the settings of a new triangle (the state on), telling no one.
  void configure() override;
  // The action: sends the superview "toggle_content:" with true unless the state is on, and
  // answers what it answers. A superview that does not answer it is left alone (nil).
  Value disclosure_clicked(const Value& sender);

  static constexpr const char* action_name = "disclosure_clicked:";

 private:
  // Draws the triangle itself in place of a push button: right-pointing when off, down when on.
  void apply_triangle_look();
};

}  // namespace brivane
