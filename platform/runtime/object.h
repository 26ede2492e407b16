#pragma once
// Object: the base of every object the application names, performs actions on or observes.
// Each class reports its own class name (used in descriptions and generated names), answers
// actions through a per-class selector table (inherited and overridable), and offers key-value
// coding with change observation.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>

#include "platform/runtime/error.h"
#include "platform/runtime/token.h"
#include "platform/runtime/value.h"

namespace brivane {

class Object;

// One entry of a selector table: the receiver and the argument (the sender for selectors that
// end in ":", nil otherwise).
using Action = std::function<Value(Object& self, const Value& arg)>;

class SelectorTable {
 public:
  SelectorTable(const SelectorTable* parent,
                std::initializer_list<std::pair<std::string, Action>> entries);
  // Looks the selector up in this table, then in the parents'.
  const Action* find(std::string_view selector) const;

 private:
  const SelectorTable* parent_;
  std::unordered_map<std::string, Action> entries_;
};

// Adapts a member function to an Action. Accepted forms: R (C::*)() and R (C::*)(const Value&),
// const or not, where R is void, Value or anything a Value can be built from.
template <class C, class M>
Action action(M C::*member) {
  return [member](Object& self, const Value& arg) -> Value {
    C& obj = dynamic_cast<C&>(self);
    if constexpr (std::is_invocable_v<decltype(member), C&, const Value&>) {
      using R = std::invoke_result_t<decltype(member), C&, const Value&>;
      if constexpr (std::is_void_v<R>) {
        std::invoke(member, obj, arg);
        return Value();
      } else {
        return Value(std::invoke(member, obj, arg));
      }
    } else {
      using R = std::invoke_result_t<decltype(member), C&>;
      if constexpr (std::is_void_v<R>) {
        std::invoke(member, obj);
        return Value();
      } else {
        return Value(std::invoke(member, obj));
      }
    }
  };
}

// Declares the class name and the class's own selector table. Define the table in the source with
//   const SelectorTable& Foo::class_selectors() {
//     static const SelectorTable table(&Base::class_selectors(), {{"next_step",
//     action(&Foo::next_step)}}); return table;
//   }
#define BRIVANE_OBJECT(Class)                                  \
 public:                                                       \
  static constexpr const char* static_class_name() {           \
    return #Class;                                             \
  }                                                            \
  std::string class_name() const override {                    \
    return #Class;                                             \
  }                                                            \
  static const ::brivane::SelectorTable& class_selectors();    \
  const ::brivane::SelectorTable& selectors() const override { \
    return Class::class_selectors();                           \
  }

// Declares only the class name; the selectors are the base class's.
#define BRIVANE_CLASS_NAME(Class)                    \
 public:                                             \
  static constexpr const char* static_class_name() { \
    return #Class;                                   \
  }                                                  \
  std::string class_name() const override {          \
    return #Class;                                   \
  }

using KeyObserver = std::function<void(Object& object, const std::string& key)>;

class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  virtual std::string class_name() const { return "Object"; }
  std::uintptr_t address() const { return reinterpret_cast<std::uintptr_t>(this); }
  // "#<ClassName:0x…>"
  std::string description() const;
  virtual std::string to_s() const { return description(); }
  virtual std::string inspect() const { return to_s(); }

  // Actions.
  static const SelectorTable& class_selectors();
  virtual const SelectorTable& selectors() const { return class_selectors(); }
  bool responds_to(std::string_view selector) const;
  // Performs the selector; throws Error when the object does not respond to it.
  Value perform(std::string_view selector, const Value& arg = Value());

  // Key-value coding. By default the key "k" reads through the selector "k" and writes through
  // "set_k:"; classes with other keys override these two.
  virtual Value value_for_key(const std::string& key);
  virtual void set_value_for_key(const std::string& key, const Value& value);
  // Dotted key paths ("trg_dir.value"): every component but the last must yield an object.
  Value value_for_key_path(std::string_view key_path);
  void set_value_for_key_path(std::string_view key_path, const Value& value);

  // Observers of a key hear of every write made through set_value_for_key, and of every
  // did_change_value_for_key. The registration ends with the token.
  [[nodiscard]] Token observe_key(const std::string& key, KeyObserver observer);
  void did_change_value_for_key(const std::string& key);

 private:
  struct KeyObservers;
  std::shared_ptr<KeyObservers> observers_;
};

}  // namespace brivane
