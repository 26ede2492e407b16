#pragma once
// QVManagedView: a plain view whose class takes the managed-view capability on: pages, panes and
// frames built from records derive from it.
//
//   auto page = std::make_shared<QVManagedView>();
//   page->init_with_config(record);   // builds the record's views as named parts

#include "lib/qv-managednsview/module/qv_managed_nsview.h"
#include "platform/ui/view.h"

namespace brivane {

class QVManagedView : public View, public QVManagedNSView {
  BRIVANE_OBJECT(QVManagedView)

 public:
  using View::View;

  Object& module_host() const override { return const_cast<QVManagedView&>(*this); }
  std::string inspect() const override { return QVManagedNSView::inspect(); }
  using QVManagedNSView::add_subview;
};

}  // namespace brivane
