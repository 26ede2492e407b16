#pragma once
// QVViewFactoryModule: turns view-configuration records into controls. The record's viewtype
// picks the creator "create_" + viewtype; the record is merged over the generic defaults first
// (the caller's keys win, explicit nils included), and every view built comes back managed,
// configured from the merged record.
//
// Each creator is a virtual operation of its own, so a view class can replace one; find_creator
// can be extended with view types of a class's own.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "lib/qv-managednsview/module/qv_debug_module.h"
#include "lib/qv-managednsview/module/qv_view_capability.h"

namespace brivane {

using ViewCreator = std::function<std::shared_ptr<View>(const Value& record)>;
using ViewList = std::vector<std::shared_ptr<View>>;

class QVViewFactoryModule : public virtual QVDebugModule, public virtual QVViewCapability {
 public:
  // One view per record, in order. Anything but a list prints "Expected Array, received <type>"
  // and throws TypeError with that message; nothing is built.
  ViewList create_views(const Value& records);
  // A new record of the six generic defaults; the action target is this view.
  RecordRef default_view_config();
  // Throws TypeError for anything but a record (plain or QVViewConfig).
  std::shared_ptr<View> create_view_from_config(const Value& record);

  // The creator of that name ("create_label"); empty when the view has none.
  virtual ViewCreator find_creator(const std::string& name);

  // Called directly, a creator applies its own defaults only and returns the view unmanaged.
  virtual std::shared_ptr<View> create_checkbox(const Value& record);
  virtual std::shared_ptr<View> create_label(const Value& record);
  virtual std::shared_ptr<View> create_slider(const Value& record);
  virtual std::shared_ptr<View> create_textfield(const Value& record);
  virtual std::shared_ptr<View> create_pathfield(const Value& record);
  virtual std::shared_ptr<View> create_popupbutton(const Value& record);
  virtual std::shared_ptr<View> create_radiobutton(const Value& record);
  virtual std::shared_ptr<View> create_radiobuttongroup(const Value& record);
  virtual std::shared_ptr<View> create_checkboxgroup(const Value& record);
  virtual std::shared_ptr<View> create_button(const Value& record);
  virtual std::shared_ptr<View> create_imageview(const Value& record);
  virtual std::shared_ptr<View> create_button_pane(const Value& record);
  virtual std::shared_ptr<View> create_confirm_button_pane(const Value& record);
  virtual std::shared_ptr<View> create_stack_view(const Value& record);
  virtual std::shared_ptr<View> create_horizontal_line(const Value& record);
  virtual std::shared_ptr<View> create_progress_bar(const Value& record);
};

// The record merged over the defaults (the record's entries win); the record may be plain, a
// QVViewConfig or nil.
RecordRef merged_over(const RecordRef& defaults, const Value& record);
// "Record", "List", "Text" ... or an object's class name: how diagnostics name a value's type.
std::string type_name_of(const Value& value);

}  // namespace brivane
