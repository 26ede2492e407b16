/*
 * Keeps a view's parts in one container, made on first use, and writes their layout from it.
 * create_contained_views has the factory build the views, and add_view_to_container makes each one
 * managed, readies its widget and registers it. The line-up methods read the parts back in order,
 * compose visual formats and hand them to add_constraints, which resolves the names through the
 * same container. Parts therefore have to be registered before a constraint names them.
 * Registration does not touch the view tree, while remove_all_subviews changes both.
 */
#include "lib/qv-managednsview/module/qv_view_container_module.h"

#include <iostream>
#include <sstream>

#include "lib/qv-managednsview/module/qv_managed_nsview.h"
#include "lib/qv-managednsview/view/qv_layout_bridge.h"
#include "platform/layout/layout_error.h"
#include "platform/runtime/debug_log.h"
#include "platform/runtime/error.h"
#include "platform/runtime/text_forms.h"
#include "platform/ui/view.h"

namespace brivane {

namespace {

// The search resumes behind the inserted text, so a replacement that contains the searched text,
// as "\n\t" contains "\n", is not found again and the loop ends. The searched text must not be
// empty: it would match at every position without end.
std::string replace_all(std::string text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos;
       at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

// The call stack, its frames joined with "\n\t".
std::string call_stack_text() {
  std::ostringstream out;
  write_backtrace(out);
  // Trailing newlines go before the replacement, or the text would end in a stray "\n\t".
  std::string text = out.str();
  while (!text.empty() && text.back() == '\n') text.pop_back();
  return replace_all(text, "\n", "\n\t");
}

// Lists what is really in the view tree, which can differ from the registered parts; no view gives
// "[]".
std::string subviews_text(const View* view) {
  std::string text = "[";
  if (view) {
    bool first = true;
    for (const auto& sub : view->subviews()) {
      if (!first) text += ", ";
      text += sub->description();
      first = false;
    }
  }
  return text + "]";
}

Value entry_value(const Record& entry, const char* key) {
  return entry.get(Symbol(key));
}

// Tries the name as a symbol first, then as text, and passes over values that are no number: with
// {:gap => "x", "gap" => 8} the name gap yields 8. The lambda holds the record itself, so it does
// not depend on the caller's value.
std::function<std::optional<double>(const std::string&)> metric_lookup(const Value& metrics) {
  const RecordRef map = metrics.is_record() ? metrics.as_record() : nullptr;
  return [map](const std::string& name) -> std::optional<double> {
    if (!map) return std::nullopt;
    for (const Value& key : {Value(Symbol(name)), Value(name)}) {
      const Value v = map->get(key);
      if (v.is_number()) return v.as_double();
    }
    return std::nullopt;
  };
}

// A registered view is always managed, so it has a name of its own; anything else has none.
std::string part_own_name(const Value& part) {
  const Object* object = part.is_object() ? part.as_object().get() : nullptr;
  QVManagedNSView* managed = object ? QVManagedNSView::managed(*object) : nullptr;
  return managed ? managed->var_title() : "";
}

}  // namespace

std::string view_inspect(const View& view) {
  if (QVManagedNSView* managed = QVManagedNSView::managed(view)) return managed->inspect();
  return view.inspect();
}

// The reference is good only until init_contained_views puts another container in its place.
QVViewContainer& QVViewContainerModule::contained_views() {
  if (!contained_views_) contained_views_ = std::make_shared<QVViewContainer>();
  return *contained_views_;
}

QVViewContainer& QVViewContainerModule::init_contained_views() {
  contained_views_ = std::make_shared<QVViewContainer>();
  return *contained_views_;
}

// Compares addresses, not contents. A container not yet made counts as empty and is not created
// here.
Value QVViewContainerModule::key_for_viewobject(const View* view) const {
  if (!view || !contained_views_) return Value();
  for (const auto& [name, value] : contained_views_->entries()) {
    if (value.is_object() && value.as_object().get() == view) return name;
  }
  return Value();
}

std::shared_ptr<View> QVViewContainerModule::get_view(const Value& name) {
  return contained_views().view(name);
}

std::shared_ptr<View> QVViewContainerModule::required_view(const std::string& name) {
  auto view = get_view(Value(name));
  // The key is the text itself, so a view registered under a symbol of the same spelling counts as
  // missing.
  if (!view) {
    // The module is no Object by its own type, so the class name for the message comes from a cast
    // across to the host's other base; without one the message says "a view".
    const auto* self = dynamic_cast<const Object*>(this);
    throw Error((self ? self->class_name() : std::string("a view")) + " has no view named " + name);
  }
  return view;
}

bool QVViewContainerModule::is_includes_view(const Value& name) {
  // The name is turned into text first, so :a finds a view registered as "a" but not one
  // registered as :a. get_view does no such conversion.
  return contained_views().contains(Value(to_s(name)));
}

QVViewContainer& QVViewContainerModule::create_contained_views(const Value& records) {
  // All views are built before the first is registered, so a record the factory refuses leaves the
  // container as it was. create_views also throws for anything but a list, which the as_list()
  // below relies on.
  const ViewList views = create_views(records);
  const List& list = *records.as_list();
  for (std::size_t i = 0; i < views.size(); ++i) {
    // The name comes from the caller's record. If the second of three records has no var_title,
    // this throws with the first view already registered and the third left out.
    add_view_to_container(views[i], config_value(list[i], Symbol("var_title")));
  }
  return contained_views();
}

std::shared_ptr<View> QVViewContainerModule::add_view_to_container(std::shared_ptr<View> view,
                                                                   const Value& name) {
  // Checked before the view is touched, so a refused view stays unchanged. With a valid name the
  // view must not be null, as it is dereferenced from here on.
  if (name.is_nil() || to_s(name).empty()) {
    throw Error("View without view name added for " + (view ? view_inspect(*view) : "nil"));
  }
  // The line-ups and set_constraints ask the managed side of each part, so it has to exist before
  // registration.
  QVManagedNSView::make_managed_nsview(*view);
  view->set_translates_autoresizing_mask_into_constraints(false);
  const Orientation h = Orientation::horizontal;
  const Orientation v = Orientation::vertical;
  // Both pairs of priorities go horizontal first, then vertical.
  QVLayoutBridge::prepare_part(
      view->widget(), to_s(name),
      {view->content_hugging_priority(h), view->content_hugging_priority(v)},
      {view->content_compression_resistance_priority(h),
       view->content_compression_resistance_priority(v)});
  // Runs before the container changes: an override that looks the name up still finds the view
  // about to be replaced.
  did_register_view(name, view);
  contained_views().set(name, Value(view));
  return view;
}

QVViewContainer& QVViewContainerModule::remove_all_subviews() {
  // A copy, because remove_view_from_container erases from the container's own entries, which
  // would upset a loop running over them.
  const std::vector<Record::Entry> entries = contained_views().entries();
  for (const auto& [name, value] : entries) {
    if (auto view = value.shared_as<View>()) {
      remove_view_from_container(name);
      view->remove_from_superview();
    } else if (!is_truthy(value)) {
      // An entry that holds no view is only printed, here or below, and stays registered.
      std::cout << "QVViewContainerModule::remove_all_subviews v for '" << to_s(name)
                << "' is falsy" << std::endl;
    } else {
      std::cout << "QVViewContainerModule::remove_all_subviews v: " << to_s(name) << " -> "
                << to_s(value) << "\n\tv.nil? false\n\tv.class " << type_name_of(value)
                << std::endl;
    }
  }
  return contained_views();
}

std::shared_ptr<View> QVViewContainerModule::remove_view_from_container(const Value& name) {
  // Fetched before the erase, so the caller still gets the view, or nullptr for an unknown name.
  auto view = contained_views().view(name);
  contained_views().erase(name);
  return view;
}

QVViewContainer& QVViewContainerModule::set_constraints() {
  // views() returns a list of its own, so a part may change this container from its hook without
  // disturbing the loop.
  for (const auto& view : contained_views().views()) {
    if (QVManagedNSView* part = QVManagedNSView::managed(*view)) part->set_constraints();
  }
  return contained_views();
}

void QVViewContainerModule::add_constraints(const Value& constraints) {
  // A single string or entry becomes a list of one. "V:|-[a]-|" then turns into {constraint:
  // "V:|-[a]-|", options: 0, metrics: nil, target_object: the host}, the same shape as a full
  // entry.
  std::vector<Value> items;
  if (constraints.is_list()) {
    items = *constraints.as_list();
  } else if (!constraints.is_nil()) {
    items.push_back(constraints);
  }
  const Record defaults{{Symbol("options"), 0},
                        {Symbol("metrics"), Value()},
                        {Symbol("target_object"), Value::borrowed(&module_host())}};
  for (const Value& item : items) {
    const RecordRef entry = item.is_record()
                                ? defaults.merged(*item.as_record())
                                : defaults.merged(Record{{Symbol("constraint"), item}});
    // The try sits inside the loop, so a failing entry is reported and the next one is still
    // added. Exceptions of other types leave the method.
    try {
      add_constraint_entry(*entry);
    } catch (const LayoutError& error) {
      report_constraint_failure(error.name(), error.reason(), entry_value(*entry, "options"));
    } catch (const Error& error) {
      report_constraint_failure("Error", error.message(), entry_value(*entry, "options"));
    }
  }
}

// Problems are thrown as errors from here; add_constraints turns them into reports.
void QVViewContainerModule::add_constraint_entry(const Record& entry) {
  const Value format = entry_value(entry, "constraint");
  if (!format.is_text())
    throw Error("constraint format text expected, received " + brivane::inspect(format));
  View* target = entry_value(entry, "target_object").object_as<View>();
  if (!target) throw Error("target_object is no view");
  QVViewContainer& parts = contained_views();
  // Names in the format are looked up as text keys of the container, not by the parts' own names;
  // an unknown one yields nullptr for its widget.
  const auto views = [&parts](const std::string& name) -> QWidget* {
    auto view = parts.view(Value(name));
    return view ? view->widget() : nullptr;
  };
  // An options value that is no integer, such as an explicit nil that replaced the default, counts
  // as 0.
  const auto options = static_cast<std::uint32_t>(entry_value(entry, "options").int_or(0));
  QVLayoutBridge::add_visual_format(target->widget(), format.as_text(), options,
                                    metric_lookup(entry_value(entry, "metrics")), views);
}

void QVViewContainerModule::report_constraint_failure(const std::string& name,
                                                      const std::string& reason,
                                                      const Value& options) {
  const std::string stars(20, '*');
  // The report is gathered first and written in one go, so its lines stay together.
  std::ostringstream out;
  out << "\n" << stars << " Error in " << var_title() << "\n";
  out << "\t'" << name << "' in set_constraints\n";
  out << "\t " << reason << " \n\t \n";
  // Each part by its own name, not the key it is registered under: a line-up fails exactly when
  // the two differ, and the report has to show it.
  for (const auto& [key, value] : contained_views().entries()) {
    out << "\t" << (value.is_object() ? value.as_object()->description() : to_s(value))
        << " -> var_title: " << part_own_name(value) << "\n";
  }
  out << "\t subviews: " << subviews_text(host_view()) << "\n";
  out << "\t with options: " << to_s(options) << "\n";
  out << call_stack_text() << "\n";
  out << stars << "\n\n\n";
  std::cout << out.str() << std::flush;
}

// One format per part, each spanning the full width: a part whose h_constraint is "[a]" gives
// "H:|-[a]-|". As every part has its own entry, a failing one does not keep the others from being
// added.
ListRef QVViewContainerModule::line_up_views_horizontally_constraint() {
  auto list = make_list();
  for (const auto& view : contained_views().views()) {
    QVManagedNSView* part = QVManagedNSView::managed(*view);
    list->push_back("H:|-" + (part ? part->h_constraint() : "") + "-|");
  }
  return list;
}

void QVViewContainerModule::line_up_views_horizontally() {
  add_constraints(Value(line_up_views_horizontally_constraint()));
}

// Chains all parts into one format in registration order: "[a]" and "[b]" give "V:|-[a]-[b]-|",
// and an empty container gives "V:|-|". Being one string, it fails as a whole if one name in it
// cannot be resolved.
std::string QVViewContainerModule::line_up_views_vertically_constraint() {
  std::string format = "V:|-";
  for (const auto& view : contained_views().views()) {
    QVManagedNSView* part = QVManagedNSView::managed(*view);
    format += (part ? part->v_constraint() : "") + "-";
  }
  return format + "|";
}

void QVViewContainerModule::line_up_views_vertically() {
  add_constraints(Value(line_up_views_vertically_constraint()));
}

void QVViewContainerModule::debug_views() {
  const std::string stars(40, '*');
  std::ostringstream out;
  out << "\n" << stars << " START QVViewContainerModule::debug_views START " << stars << "\n";
  for (const auto& [name, value] : contained_views().entries()) {
    View* view = value.object_as<View>();
    if (!view) continue;
    // Ambiguity is asked only for views placed by constraints alone; a view that still translates
    // its autoresizing mask is listed as OK without the check.
    if (!view->translates_autoresizing_mask_into_constraints() &&
        QVLayoutBridge::is_ambiguous(view->widget())) {
      out << "\tDebugging " << to_s(name) << ": " << view->description() << "\n";
    } else {
      out << "\t" << to_s(name) << ": " << view->description() << " is OK\n";
    }
  }
  out << "\n" << stars << " END debug_views END " << stars << "\n";
  std::cout << out.str() << std::flush;
}

std::string QVViewContainerModule::inspect() const {
  std::string text;
  if (!contained_views_) return text;
  for (const auto& [name, value] : contained_views_->entries()) {
    const View* view = value.object_as<View>();
    const std::string part = view ? view_inspect(*view) : to_s(value);
    // Each level of nesting adds one tab: a part a whose own listing is "\nb: x" comes out as
    // "\na: \n\tb: x".
    text += "\n" + to_s(name) + ": " + replace_all(part, "\n", "\n\t");
  }
  return text;
}

}  // namespace brivane
