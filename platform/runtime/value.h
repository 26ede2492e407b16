#pragma once
// Value: the dynamic value the application passes around — nil, booleans, integers, doubles,
// UTF-8 texts, interned symbols, lists and ordered records (both shared by reference) and
// references to objects.

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "platform/runtime/symbol.h"

namespace brivane {

class Object;
class Value;
class Record;

using List = std::vector<Value>;
using ListRef = std::shared_ptr<List>;
using RecordRef = std::shared_ptr<Record>;
using ObjectRef = std::shared_ptr<Object>;

struct Nil {
  bool operator==(const Nil&) const = default;
};

class Value {
 public:
  enum class Kind { nil, boolean, integer, real, text, symbol, list, record, object };

  Value() = default;
  Value(std::nullptr_t) {}
  Value(Nil) {}
  Value(bool b) : v_(b) {}
  Value(int i) : v_(static_cast<std::int64_t>(i)) {}
  Value(long i) : v_(static_cast<std::int64_t>(i)) {}
  Value(long long i) : v_(static_cast<std::int64_t>(i)) {}
  Value(unsigned i) : v_(static_cast<std::int64_t>(i)) {}
  Value(unsigned long i) : v_(static_cast<std::int64_t>(i)) {}
  Value(double d) : v_(d) {}
  Value(const char* s) : v_(std::string(s)) {}
  Value(std::string s) : v_(std::move(s)) {}
  Value(std::string_view s) : v_(std::string(s)) {}
  Value(Symbol s) : v_(s) {}
  Value(ListRef l) : v_(std::move(l)) {}
  Value(RecordRef r) : v_(std::move(r)) {}
  Value(ObjectRef o) : v_(std::move(o)) {}
  template <class T>
  requires std::is_base_of_v<Object, T> Value(std::shared_ptr<T> o) : v_(ObjectRef(std::move(o))) {}

  // A reference that does not own its object (a back-reference such as an action target).
  // The caller guarantees the object outlives every use of the value.
  static Value borrowed(Object* o);

  Kind kind() const { return static_cast<Kind>(v_.index()); }
  bool is_nil() const { return kind() == Kind::nil; }
  bool is_bool() const { return kind() == Kind::boolean; }
  bool is_int() const { return kind() == Kind::integer; }
  bool is_double() const { return kind() == Kind::real; }
  bool is_number() const { return is_int() || is_double(); }
  bool is_text() const { return kind() == Kind::text; }
  bool is_symbol() const { return kind() == Kind::symbol; }
  bool is_list() const { return kind() == Kind::list; }
  bool is_record() const { return kind() == Kind::record; }
  bool is_object() const { return kind() == Kind::object; }

  // Accessors throw TypeError when the value is of another kind.
  bool as_bool() const;
  std::int64_t as_int() const;
  double as_double() const;  // integers widen
  const std::string& as_text() const;
  Symbol as_symbol() const;
  const ListRef& as_list() const;
  const RecordRef& as_record() const;
  const ObjectRef& as_object() const;

  // The object as T, or nullptr when the value is no object or an object of another class.
  template <class T>
  T* object_as() const {
    if (!is_object()) return nullptr;
    return dynamic_cast<T*>(std::get<ObjectRef>(v_).get());
  }
  template <class T>
  std::shared_ptr<T> shared_as() const {
    if (!is_object()) return nullptr;
    return std::dynamic_pointer_cast<T>(std::get<ObjectRef>(v_));
  }

  // Lenient readers: the text or number, or the fallback when the value is of another kind.
  std::string text_or(std::string_view fallback = "") const;
  std::int64_t int_or(std::int64_t fallback = 0) const;

  // Ruby equality: scalars by value (1 == 1.0 like Ruby), lists and records element-wise,
  // objects by identity. A symbol never equals a text.
  bool operator==(const Value& other) const;
  // Strict identity of keys: same kind and same content (1 and 1.0 are different keys).
  bool same_key(const Value& other) const;
  std::size_t hash() const;

  // For lists, records and objects: the very object shared (identity).
  bool is_identical(const Value& other) const;

 private:
  std::variant<Nil, bool, std::int64_t, double, std::string, Symbol, ListRef, RecordRef, ObjectRef>
      v_;
};

// Ruby truthiness: only nil and false are false.
bool is_truthy(const Value& v);
// The truth settings of the configuration: on for true or a nonzero number; off for false, nil, 0
// and every other kind.
bool is_on(const Value& v);

// An ordered record: keys keep their insertion order; replacing a key keeps its place.
// Keys are compared with Value::same_key, so the symbol :a and the text "a" are different keys.
class Record {
 public:
  using Entry = std::pair<Value, Value>;

  Record() = default;
  Record(std::initializer_list<Entry> entries);

  std::size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  bool contains(const Value& key) const;
  // The value under key, or nil when the key is absent.
  Value get(const Value& key) const;
  Value operator[](const Value& key) const { return get(key); }
  // Same as get, but distinguishes an absent key from an explicit nil.
  std::optional<Value> find(const Value& key) const;
  void set(const Value& key, Value value);
  bool erase(const Value& key);
  void clear();

  std::vector<Value> keys() const;
  const std::vector<Entry>& entries() const { return entries_; }
  auto begin() const { return entries_.begin(); }
  auto end() const { return entries_.end(); }

  // A new record: this record's entries, then other's; other's values win, explicit nils included.
  RecordRef merged(const Record& other) const;
  // A shallow copy (values shared).
  RecordRef copy() const;

 private:
  std::size_t index_of(const Value& key) const;  // npos when absent
  void reindex();
  std::vector<Entry> entries_;
  // Hash index, built once a record grows beyond a handful of entries.
  std::unique_ptr<std::vector<std::vector<std::size_t>>> buckets_;
};

// Builders that read well at call sites.
ListRef make_list(std::initializer_list<Value> items = {});
ListRef make_list(std::vector<Value> items);
RecordRef make_record(std::initializer_list<Record::Entry> entries = {});

struct ValueHash {
  std::size_t operator()(const Value& v) const { return v.hash(); }
};
struct ValueKeyEqual {
  bool operator()(const Value& a, const Value& b) const { return a.same_key(b); }
};

}  // namespace brivane
