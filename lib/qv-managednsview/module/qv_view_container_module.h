#pragma once
// QVViewContainerModule: a view's parts kept by name, built from records through the factory, and
// laid out with visual-format strings that name them. Layout failures are reported on standard
// output and the remaining constraints are still added; they are never raised.

#include <memory>
#include <string>

#include "lib/qv-managednsview/module/qv_debug_module.h"
#include "lib/qv-managednsview/module/qv_view_container.h"
#include "lib/qv-managednsview/module/qv_view_factory_module.h"

namespace brivane {

class QVViewContainerModule : public QVViewFactoryModule, public virtual QVDebugModule {
 public:
  // Made empty on first use.
  QVViewContainer& contained_views();
  // A new, empty container in place of the old one.
  QVViewContainer& init_contained_views();
  Value key_for_viewobject(const View* view) const override;
  // The view registered under exactly that key; nullptr when none.
  std::shared_ptr<View> get_view(const Value& name);
  // A part the view built itself: a missing one is the view's own fault and throws.
  std::shared_ptr<View> required_view(const std::string& name);
  // Whether a view is registered under the name's text.
  bool is_includes_view(const Value& name);
  // Builds one view per record and registers each under its record's var_title; yields the
  // whole container.
  QVViewContainer& create_contained_views(const Value& records);
  // Registers the view (made managed, placed by constraints only); it is not put into the view
  // tree. A missing or empty name throws "View without view name added for ...".
  std::shared_ptr<View> add_view_to_container(std::shared_ptr<View> view, const Value& name);
  // Unregisters every part and takes it out of the view tree.
  QVViewContainer& remove_all_subviews();
  // Unregisters only; the view stays in the view tree.
  std::shared_ptr<View> remove_view_from_container(const Value& name);
  // The layout hook: passed on to every part; views that lay themselves out replace it.
  virtual QVViewContainer& set_constraints();

  // A visual-format string, or a list of strings and entries {constraint:, options:, metrics:,
  // target_object:}; nil adds nothing.
  void add_constraints(const Value& constraints = Value());
  void line_up_views_horizontally();
  ListRef line_up_views_horizontally_constraint();
  void line_up_views_vertically();
  std::string line_up_views_vertically_constraint();

  // Prints the ambiguity check of every part.
  void debug_views();
  // The listing of the parts: "\n" + name + ": " + the part's own listing, indented.
  virtual std::string inspect() const;

 protected:
  // The owner's attribute of a registered name; types with an accessor of that name keep the
  // view there.
  virtual void did_register_view(const Value& name, const std::shared_ptr<View>& view) {}

 private:
  void add_constraint_entry(const Record& entry);
  void report_constraint_failure(const std::string& name, const std::string& reason,
                                 const Value& options);

  std::shared_ptr<QVViewContainer> contained_views_;
};

// A view's listing: its parts when it is managed, else its text form.
std::string view_inspect(const View& view);

}  // namespace brivane
