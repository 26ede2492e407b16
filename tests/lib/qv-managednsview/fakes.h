#pragma once
// Small stand-ins for the objects the configuration meets: a file entry that inspects as its
// path, and a control with a name and a value.

#include <string>

#include "platform/runtime/object.h"

namespace brivane::testing {

class FakeFile : public Object {
  BRIVANE_CLASS_NAME(FakeFile)
 public:
  explicit FakeFile(std::string path) : path_(std::move(path)) {}
  std::string inspect() const override { return path_; }

 private:
  std::string path_;
};

// A control that offers var_title and either value or (like a checkbox) only object_value.
class FakeControl : public Object {
  BRIVANE_OBJECT(FakeControl)
 public:
  FakeControl(std::string name, Value value) : name_(std::move(name)), value_(std::move(value)) {}
  std::string var_title() const { return name_; }
  Value value() {
    ++reads;
    return value_;
  }
  void set(Value v) { value_ = std::move(v); }
  int reads = 0;

 private:
  std::string name_;
  Value value_;
};

inline const SelectorTable& FakeControl::class_selectors() {
  static const SelectorTable table(
      &Object::class_selectors(),
      {{"var_title", action(&FakeControl::var_title)}, {"value", action(&FakeControl::value)}});
  return table;
}

class FakeCheckbox : public FakeControl {
  BRIVANE_OBJECT(FakeCheckbox)
 public:
  using FakeControl::FakeControl;
};

inline const SelectorTable& FakeCheckbox::class_selectors() {
  // Answers object_value only: the value selector of the parent table is shadowed by a table
  // that does not inherit it.
  static const SelectorTable table(&Object::class_selectors(),
                                   {{"var_title", action(&FakeControl::var_title)},
                                    {"object_value", action(&FakeControl::value)}});
  return table;
}

// An object with no var_title (a plain button wired to a view).
class FakeButton : public Object {
  BRIVANE_CLASS_NAME(FakeButton)
};

}  // namespace brivane::testing
