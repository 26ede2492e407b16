#pragma once
// QVInspectorViewController: the base of the controllers of inspector sections. A controller
// owns one section view, fills its content view with controls built from view_configs, lays
// them out with the content view's standard layout and binds every control whose name is a key
// of processor_config (and that offers a value binding) to that setting's value.
//
// A concrete controller supplies view_configs, processor_config and, as a rule, ui_title. The
// base's initialisation calls them, so a controller is made in two steps:
//
//   auto general = QVInspectorViewController::make<GeneralSection>();   // constructs, then init

#include <memory>
#include <string>

#include "lib/qv-managednsview/module/qv_localization_module.h"
#include "lib/qv-managednsview/module/qv_managed_nsview.h"
#include "platform/runtime/object.h"

namespace brivane {

class QVInspectorView;

class QVInspectorViewController : public Object,
                                  public QVLocalizationModule,
                                  public QVManagedNSView {
  BRIVANE_OBJECT(QVInspectorViewController)

 public:
  template <class T, class... A>
  static std::shared_ptr<T> make(A&&... args) {
    auto controller = std::make_shared<T>(std::forward<A>(args)...);
    controller->init();
    return controller;
  }

  Object& module_host() const override { return const_cast<QVInspectorViewController&>(*this); }
  std::string inspect() const override { return QVManagedNSView::inspect(); }

  bool content_views_setup() const { return content_views_setup_; }
  void set_content_views_setup(bool done) { content_views_setup_ = done; }

  // Builds the section (create_content_view). Errors of the hooks, of building a control or of
  // the model reach the caller; content_views_setup then stays false.
  void init() override;
  // The section view, made on the first call with the controller's ui_title and kept.
  std::shared_ptr<QVInspectorView> view();
  // The section title, read once, when the section view is made.
  virtual std::string ui_title() const { return "default title"; }
  // Fills and lays out the content view and binds its controls; answers true. It does not look
  // at content_views_setup, so a second call builds the records a second time.
  bool create_content_view();
  void setup_bindings();
  // Builds the content only while it is not built yet.
  void view_did_move_to_superview();

  // ---- Supplied by a concrete controller ----
  // The records of the section's controls, in order; each var_title names its control.
  virtual Value view_configs() = 0;
  // The model the controls are bound to: its value_for_key answers a setting object, or nil for
  // a name it does not hold.
  virtual Object* processor_config() = 0;

 private:
  bool content_views_setup_ = false;
  std::shared_ptr<QVInspectorView> view_;
};

}  // namespace brivane
