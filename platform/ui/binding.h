#pragma once
// Binding: keeps one binding of a view in step with a key path of an observed object through
// the runtime's key-value coding and observation.

#include <string>
#include <vector>

#include "platform/runtime/object.h"
#include "platform/runtime/token.h"

namespace brivane {

class View;

class Binding {
 public:
  // Observes the path and shows its current value in the view. Throws the key-value coding
  // error when the path cannot be read.
  Binding(View& view, std::string name, Object* observed, std::string key_path, Value options);
  Binding(const Binding&) = delete;
  Binding& operator=(const Binding&) = delete;

  const std::string& name() const { return name_; }
  Object* observed_object() const { return observed_; }
  const std::string& key_path() const { return key_path_; }
  const Value& options() const { return options_; }

  // The value at the key path (nil when an object on the way is nil).
  Value read() const;
  // Writes value to the key path; the change it causes is not shown back in the view.
  void write(const Value& value);
  // Shows the value at the key path in the view.
  void refresh();

 private:
  // Observes every key of the path on the object that holds it, following the objects found
  // now; a change of a key in the middle of the path observes the new objects.
  void observe_path();
  void key_changed(std::size_t index);

  View& view_;
  std::string name_;
  Object* observed_;
  std::string key_path_;
  std::vector<std::string> keys_;
  Value options_;
  std::vector<Token> tokens_;
  std::vector<ObjectRef> holders_;  // the objects of the middle of the path, kept alive
  bool writing_ = false;
};

}  // namespace brivane
