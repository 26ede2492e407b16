#pragma once
// QVVarTitleModule: the view's name, under which it is registered, named in layout strings and
// reports its value changes. A view never named gets one made from its class and address.

#include <optional>
#include <string>

#include "lib/qv-managednsview/module/qv_view_capability.h"

namespace brivane {

class QVVarTitleModule : public virtual QVViewCapability {
 public:
  // The stored name, or a generated one ("default_view_name" + class name + "0x" + address),
  // which is then kept.
  std::string var_title() override;
  // Stores the name; nil or false makes the next read generate one.
  Value set_var_title(const Value& name);
  bool has_var_title() const { return var_title_.has_value(); }

 private:
  std::optional<std::string> var_title_;
};

// "#<Class:0x1f>" without its non-word characters, behind "default_view_name".
std::string generated_view_name(const Object& view);

}  // namespace brivane
