#pragma once
// QVViewContainer: a view's parts by name, in the order of registration. Registering a name again
// replaces the view in place; removing a name closes the gap. Names are kept as given (texts in
// practice): the text "a" and the name key :a are different names.

#include <memory>
#include <vector>

#include "platform/runtime/value.h"

namespace brivane {

class View;

class QVViewContainer {
 public:
  std::size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  // nil when absent.
  Value get(const Value& name) const { return entries_.get(name); }
  std::shared_ptr<View> view(const Value& name) const;
  bool contains(const Value& name) const { return entries_.contains(name); }
  void set(const Value& name, const Value& view) { entries_.set(name, view); }
  bool erase(const Value& name) { return entries_.erase(name); }
  const std::vector<Record::Entry>& entries() const { return entries_.entries(); }
  // The registered views in order (entries that hold no view are left out).
  std::vector<std::shared_ptr<View>> views() const;

 private:
  Record entries_;
};

}  // namespace brivane
