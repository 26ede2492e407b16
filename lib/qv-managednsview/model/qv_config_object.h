#pragma once
// QVConfigObject: one named, typed setting of a configuration. It holds the very value it was
// given (a list stays shared with whoever gave it), remembers the value before the last write and
// hands every write to an attached undo manager. Its text form heads the conversion log.

#include <memory>
#include <optional>
#include <string>

#include "lib/qv-managednsview/module/qv_dealloc_observed_module.h"
#include "lib/qv-managednsview/module/qv_debug_module.h"
#include "lib/qv-managednsview/module/qv_notification_name_module.h"
#include "lib/qv-managednsview/module/qv_undo_module.h"
#include "platform/runtime/object.h"

namespace brivane {

class KeyedCoder;

class QVConfigObject : public Object,
                       public virtual QVDebugModule,
                       public QVUndoValueChangeModule,
                       public QVDeallocObservedModule,
                       public virtual QVNotificationNameModule {
  BRIVANE_OBJECT(QVConfigObject)

 public:
  // datatype is descriptive ("string", "boolean", "integer", "array"): nothing checks the value
  // against it. The setting learns no key; its model knows it by the key it is stored under.
  QVConfigObject(std::string datatype, Value value);
  // An empty setting for init_with_coder to fill.
  QVConfigObject();
  ~QVConfigObject() override;

  const std::optional<std::string>& key() const { return key_; }
  void set_key(std::optional<std::string> key) { key_ = std::move(key); }
  const std::string& datatype() const { return datatype_; }
  void set_datatype(std::string datatype) { datatype_ = std::move(datatype); }

  // Collections: "[" then "\n\t\t'" + item inspection + "'" per item, then "'\n\t]>";
  // anything else: "'" + plain text + "' >". No line feed at the end.
  std::string inspect() const override;
  std::string to_s() const override { return inspect(); }
  // {"key"=>key, "datatype"=>datatype, "value"=>the value itself}
  RecordRef to_h() const;

  void encode_with_coder(KeyedCoder& coder) const;
  // Reads key, datatype and value (the value as a full write); gives the setting itself.
  QVConfigObject& init_with_coder(const KeyedCoder& coder);

  // Key-value coding: a write of "value" is the setting's own write, told once to observers.
  void set_value_for_key(const std::string& key, const Value& value) override;

 protected:
  void did_write_value() override { did_change_value_for_key("value"); }

 private:
  std::optional<std::string> key_;
  std::string datatype_;
};

using QVConfigObjectRef = std::shared_ptr<QVConfigObject>;

}  // namespace brivane
