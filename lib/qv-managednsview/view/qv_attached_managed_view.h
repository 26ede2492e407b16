#pragma once
// QVAttachedManagedView: the managed-view capability attached to one view object whose class
// does not take it on. It lives as long as its view and answers the capability's selectors on
// the view's behalf: a control wired to "handle_notification:" of its own names this object as
// target, and a change notification reads the view's var_title and value through it.

#include "lib/qv-managednsview/module/qv_managed_nsview.h"
#include "platform/runtime/object.h"

namespace brivane {

class QVAttachedManagedView : public Object, public QVManagedNSView {
  BRIVANE_OBJECT(QVAttachedManagedView)

 public:
  explicit QVAttachedManagedView(View& view) : view_(view) {}

  Object& module_host() const override;
  Object& capability_object() const override { return const_cast<QVAttachedManagedView&>(*this); }

  // The view's value: its own "value", else its object value, else nil.
  Value value() const;

  std::string inspect() const override { return QVManagedNSView::inspect(); }

 private:
  View& view_;
};

}  // namespace brivane
