#pragma once
// QVViewCapability: the common ground of the toolkit's view modules. Each module works on the
// object that carries it (its host: normally a View; the main window controller is no view), and
// the modules reach one another's operations through the hooks declared here, which the module
// that owns each operation supplies.

#include <memory>
#include <string>

#include "platform/runtime/object.h"
#include "platform/runtime/value.h"

namespace brivane {

class View;

class QVViewCapability {
 public:
  virtual ~QVViewCapability() = default;

  // The object the modules serve.
  virtual Object& module_host() const = 0;
  // The object that answers the capability's selectors ("handle_notification:", "var_title"): the
  // host itself when its class takes the capability on, else the companion attached to it.
  virtual Object& capability_object() const { return module_host(); }
  // The host as a view; nullptr when it is none.
  View* host_view() const;
  // The host as a shared view (for adding it to the view tree); nullptr when it is none or is not
  // held by a shared pointer.
  std::shared_ptr<View> shared_host_view() const;

  // ---- Operations of other modules (supplied by the module that owns them) ----
  virtual Value view_config() = 0;
  virtual std::string var_title() = 0;
  // The first name under which that very view is registered; nil when it is not.
  virtual Value key_for_viewobject(const View* view) const = 0;
  virtual Value create_contained_subviews(const Value& records);
};

}  // namespace brivane
