#pragma once
// QVViewConfig: a view-configuration record object. It wraps one ordered record of name keys,
// held by reference: stores through it show in the record, and to_h gives the record itself.
//
// DEFAULT_CONFIG holds what a view reads when it was never given a record; a record made from
// nothing wraps a fresh copy of it, so writes through one such record reach no other view.
//
// A record reaches views either as a plain record or as a QVViewConfig; the free functions below
// read and write both forms alike.

#include "platform/runtime/object.h"
#include "platform/runtime/value.h"

namespace brivane {

class QVViewConfig : public Object {
  BRIVANE_OBJECT(QVViewConfig)

 public:
  // The fifteen defaults, in their fixed order; built once and never changed.
  static const Record& DEFAULT_CONFIG();

  // Wraps config itself; nullptr wraps a new copy of DEFAULT_CONFIG.
  explicit QVViewConfig(RecordRef config = nullptr);
  static std::shared_ptr<QVViewConfig> initialize(RecordRef config = nullptr) {
    return std::make_shared<QVViewConfig>(std::move(config));
  }

  Value operator[](const Value& key) const { return config_->get(key); }
  // Stores the value (adding or replacing the entry) and yields it.
  Value set(const Value& key, const Value& value);
  const RecordRef& to_h() const { return config_; }
  const RecordRef& config() const { return config_; }

  std::string inspect() const override;

 private:
  RecordRef config_;
};

// The value under key in a record given as a plain record or a QVViewConfig; nil for an absent
// key or when the record is neither.
Value config_value(const Value& record, const Value& key);
// Whether the key is present (an explicit nil counts as present).
bool config_has(const Value& record, const Value& key);
// Stores into either form; throws TypeError when the record is neither.
void set_config_value(const Value& record, const Value& key, const Value& value);
// The plain record behind either form (the wrapped record itself); nullptr when neither.
RecordRef config_record(const Value& record);
// Whether the value is a record in one of the two forms.
bool is_view_record(const Value& record);

}  // namespace brivane
