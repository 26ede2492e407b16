/*
 * Implements the dynamic value and the ordered record built on it. Typed reads check the kind
 * first and report a mismatch through wrong_kind. A record keeps its entries in a vector, which
 * alone defines their order, and adds hash buckets holding positions in that vector once it is
 * large enough. Lookups and changes by key go through index_of, so those positions must be rebuilt
 * whenever entries shift.
 */
#include "platform/runtime/value.h"

#include <cmath>

#include "platform/runtime/error.h"
#include "platform/runtime/object.h"

namespace brivane {
namespace {

const char* kind_name(Value::Kind k) {
  switch (k) {
    case Value::Kind::nil:
      return "nil";
    case Value::Kind::boolean:
      return "boolean";
    case Value::Kind::integer:
      return "integer";
    case Value::Kind::real:
      return "double";
    case Value::Kind::text:
      return "text";
    case Value::Kind::symbol:
      return "symbol";
    case Value::Kind::list:
      return "list";
    case Value::Kind::record:
      return "record";
    case Value::Kind::object:
      return "object";
  }
  return "?";
}

[[noreturn]] void wrong_kind(Value::Kind want, Value::Kind have) {
  throw TypeError(std::string("expected a ") + kind_name(want) + ", got a " + kind_name(have));
}

constexpr std::size_t npos = static_cast<std::size_t>(-1);
// Records with fewer entries than this have no buckets and are scanned linearly.
constexpr std::size_t index_threshold = 12;

}  // namespace

Value Value::borrowed(Object* o) {
  // A null pointer becomes nil, so the result never is an object value with nothing behind it.
  if (!o) return Value();
  return Value(ObjectRef(std::shared_ptr<Object>(), o));  // aliasing: shares no ownership
}

bool Value::as_bool() const {
  if (!is_bool()) wrong_kind(Kind::boolean, kind());
  return std::get<bool>(v_);
}
std::int64_t Value::as_int() const {
  if (!is_int()) wrong_kind(Kind::integer, kind());
  return std::get<std::int64_t>(v_);
}
double Value::as_double() const {
  // Must come before the kind check, which would reject integers; operator== relies on this
  // widening to compare 1 with 1.0.
  if (is_int()) return static_cast<double>(std::get<std::int64_t>(v_));
  if (!is_double()) wrong_kind(Kind::real, kind());
  return std::get<double>(v_);
}
const std::string& Value::as_text() const {
  if (!is_text()) wrong_kind(Kind::text, kind());
  return std::get<std::string>(v_);
}
Symbol Value::as_symbol() const {
  if (!is_symbol()) wrong_kind(Kind::symbol, kind());
  return std::get<Symbol>(v_);
}
const ListRef& Value::as_list() const {
  if (!is_list()) wrong_kind(Kind::list, kind());
  return std::get<ListRef>(v_);
}
const RecordRef& Value::as_record() const {
  if (!is_record()) wrong_kind(Kind::record, kind());
  return std::get<RecordRef>(v_);
}
const ObjectRef& Value::as_object() const {
  if (!is_object()) wrong_kind(Kind::object, kind());
  return std::get<ObjectRef>(v_);
}

std::string Value::text_or(std::string_view fallback) const {
  return is_text() ? std::get<std::string>(v_) : std::string(fallback);
}
std::int64_t Value::int_or(std::int64_t fallback) const {
  if (is_int()) return std::get<std::int64_t>(v_);
  // The cast drops the fraction toward zero: 2.9 gives 2 and -2.9 gives -2.
  if (is_double()) return static_cast<std::int64_t>(std::get<double>(v_));
  return fallback;
}

bool Value::is_identical(const Value& other) const {
  if (kind() != other.kind()) return false;
  switch (kind()) {
    case Kind::list:
      // Compares the shared pointers, so two separate lists with equal items are not identical.
      return as_list() == other.as_list();
    case Kind::record:
      return as_record() == other.as_record();
    case Kind::object:
      return as_object().get() == other.as_object().get();
    default:
      return same_key(other);
  }
}

bool Value::operator==(const Value& other) const {
  // Numbers are handled before the kinds are compared, or 1 and 1.0 would already differ there.
  // Two integers are compared as integers because widening would make large neighbours such as
  // 9007199254740992 and 9007199254740993 equal.
  if (is_number() && other.is_number()) {
    if (is_int() && other.is_int()) return as_int() == other.as_int();
    return as_double() == other.as_double();
  }
  if (kind() != other.kind()) return false;
  switch (kind()) {
    case Kind::nil:
      return true;
    case Kind::boolean:
      return as_bool() == other.as_bool();
    case Kind::text:
      return as_text() == other.as_text();
    case Kind::symbol:
      return as_symbol() == other.as_symbol();
    case Kind::list: {
      const auto& a = *as_list();
      const auto& b = *other.as_list();
      return &a == &b || a == b;
    }
    case Kind::record: {
      const auto& a = *as_record();
      const auto& b = *other.as_record();
      if (&a == &b) return true;
      // Keys are unique within a record, so equal sizes plus every key of a found in b prove the
      // same key set, whatever the order. Keys must match in kind, while values use this looser
      // equality.
      if (a.size() != b.size()) return false;
      for (const auto& [k, v] : a) {
        auto found = b.find(k);
        if (!found || !(*found == v)) return false;
      }
      return true;
    }
    case Kind::object:
      return as_object().get() == other.as_object().get();
    default:
      return false;
  }
}

bool Value::same_key(const Value& other) const {
  if (kind() != other.kind()) return false;
  switch (kind()) {
    case Kind::real:
      return std::get<double>(v_) == std::get<double>(other.v_);
    case Kind::list:
    case Kind::record:
      return *this == other;
    default:
      return *this == other;
  }
}

std::size_t Value::hash() const {
  // Seeding with the kind gives values of different kinds different starting points, so the
  // integer 1 and the double 1.0 do not start alike.
  std::size_t seed = static_cast<std::size_t>(kind()) * 0x9e3779b97f4a7c15ull;
  auto mix = [&seed](std::size_t h) {
    seed ^= h + 0x9e3779b97f4a7c15ull + (seed << 6) + (seed >> 2);
  };
  switch (kind()) {
    case Kind::nil:
      break;
    case Kind::boolean:
      mix(std::get<bool>(v_));
      break;
    case Kind::integer:
      mix(std::hash<std::int64_t>{}(std::get<std::int64_t>(v_)));
      break;
    case Kind::real:
      mix(std::hash<double>{}(std::get<double>(v_)));
      break;
    case Kind::text:
      mix(std::hash<std::string>{}(std::get<std::string>(v_)));
      break;
    case Kind::symbol:
      mix(std::get<Symbol>(v_).hash());
      break;
    case Kind::list:
      for (const auto& item : *as_list()) mix(item.hash());
      break;
    case Kind::record:
      // Record equality ignores order, so a hash over the entries in sequence could differ for
      // equal records; the size cannot.
      mix(as_record()->size());
      break;
    case Kind::object:
      mix(std::hash<const void*>{}(as_object().get()));
      break;
  }
  return seed;
}

bool is_truthy(const Value& v) {
  // Zero and the empty text count as true here, whereas is_on treats both as off.
  return !(v.is_nil() || (v.is_bool() && !v.as_bool()));
}

bool is_on(const Value& v) {
  if (v.is_bool()) return v.as_bool();
  if (v.is_int()) return v.as_int() != 0;
  if (v.is_double()) return v.as_double() != 0.0;
  return false;
}

Record::Record(std::initializer_list<Entry> entries) {
  // Going through set means a repeated key keeps its first place and takes the last value.
  for (const auto& [k, v] : entries) set(k, v);
}

std::size_t Record::index_of(const Value& key) const {
  if (buckets_) {
    // Different hashes can share a bucket, so each candidate position is still confirmed with
    // same_key.
    const auto& bucket = (*buckets_)[key.hash() % buckets_->size()];
    for (auto i : bucket)
      if (entries_[i].first.same_key(key)) return i;
    return npos;
  }
  for (std::size_t i = 0; i < entries_.size(); ++i)
    if (entries_[i].first.same_key(key)) return i;
  return npos;
}

void Record::reindex() {
  if (entries_.size() < index_threshold) {
    buckets_.reset();
    return;
  }
  // Two buckets per entry: 12 entries get 24 buckets.
  buckets_ = std::make_unique<std::vector<std::vector<std::size_t>>>(entries_.size() * 2);
  for (std::size_t i = 0; i < entries_.size(); ++i)
    (*buckets_)[entries_[i].first.hash() % buckets_->size()].push_back(i);
}

bool Record::contains(const Value& key) const {
  return index_of(key) != npos;
}

Value Record::get(const Value& key) const {
  auto i = index_of(key);
  return i == npos ? Value() : entries_[i].second;
}

std::optional<Value> Record::find(const Value& key) const {
  auto i = index_of(key);
  if (i == npos) return std::nullopt;
  return entries_[i].second;
}

void Record::set(const Value& key, Value value) {
  auto i = index_of(key);
  if (i != npos) {
    // The entry stays where it is, so the bucket positions remain valid.
    entries_[i].second = std::move(value);
    return;
  }
  entries_.emplace_back(key, std::move(value));
  // The new entry is already counted here. After the index is built with 24 buckets, entries 13 to
  // 23 are simply added to it; the 24th fails this test and triggers a rebuild with 48.
  if (buckets_ && entries_.size() < buckets_->size()) {
    (*buckets_)[key.hash() % buckets_->size()].push_back(entries_.size() - 1);
  } else if (entries_.size() >= index_threshold) {
    reindex();
  }
}

bool Record::erase(const Value& key) {
  auto i = index_of(key);
  if (i == npos) return false;
  entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(i));
  // Removal moves each later entry down by one, which leaves the stored positions wrong until they
  // are rebuilt.
  reindex();
  return true;
}

void Record::clear() {
  entries_.clear();
  // Old buckets would otherwise point at positions that no longer exist.
  buckets_.reset();
}

std::vector<Value> Record::keys() const {
  std::vector<Value> out;
  out.reserve(entries_.size());
  for (const auto& e : entries_) out.push_back(e.first);
  return out;
}

RecordRef Record::merged(const Record& other) const {
  // Working on a copy leaves both sources unchanged: {a: 1, b: 2} merged with {b: 3, c: 4} gives
  // {a: 1, b: 3, c: 4}.
  auto out = copy();
  for (const auto& [k, v] : other.entries_) out->set(k, v);
  return out;
}

RecordRef Record::copy() const {
  auto out = std::make_shared<Record>();
  out->entries_ = entries_;
  // The buckets are uniquely owned and not copied, so the new record builds its own.
  out->reindex();
  return out;
}

ListRef make_list(std::initializer_list<Value> items) {
  return std::make_shared<List>(items);
}
ListRef make_list(std::vector<Value> items) {
  return std::make_shared<List>(std::move(items));
}
RecordRef make_record(std::initializer_list<Record::Entry> entries) {
  return std::make_shared<Record>(entries);
}

}  // namespace brivane
