#pragma once
// QVConfigModel: a group of named settings — an insertion-ordered map from a text key to a
// QVConfigObject — read and written by key, reachable by key paths ("trg_dir.value"), printable,
// archivable, and listening to one change notification.
//
// A concrete model supplies default_config, notification_name and process_config_changed, and
// calls init() at the end of its constructor (virtual calls do not reach it from ours).

#include <string>
#include <utility>
#include <vector>

#include "lib/qv-managednsview/model/qv_config_object.h"
#include "lib/qv-managednsview/module/qv_dealloc_observed_module.h"
#include "lib/qv-managednsview/module/qv_debug_module.h"
#include "lib/qv-managednsview/module/qv_notification_name_module.h"
#include "platform/runtime/object.h"

namespace brivane {

class KeyedCoder;
class UndoManager;
struct Notification;

class QVConfigModel : public Object,
                      public virtual QVDebugModule,
                      public QVDeallocObservedModule,
                      public virtual QVNotificationNameModule {
  BRIVANE_OBJECT(QVConfigModel)

 public:
  ~QVConfigModel() override;

  // The settings: text key -> QVConfigObject, in the order default_config inserted them; null
  // when the model has no map. Replaced only whole.
  const RecordRef& config_values() const { return config_values_; }
  void set_config_values(RecordRef values) { config_values_ = std::move(values); }

  // A fresh map of fresh settings holding their defaults; the old settings are dropped.
  RecordRef reset();
  // A new map of new settings on every call; none in this base class.
  virtual RecordRef default_config();

  // "{\n", then "\t" + key + ": " + setting text + "\n" per setting, then "}".
  std::string to_s() const override;
  std::vector<std::pair<std::string, QVConfigObjectRef>> each() const;

  // The setting object itself (null for a key the model does not hold); goes through
  // value_for_key, so an override of that changes this too.
  QVConfigObjectRef operator[](const std::string& key);
  // The index write: the same as set_value_for_key.
  void set(const std::string& key, const Value& value);

  UndoManager* undo_manager() const { return undo_manager_; }
  // Stores the manager and hands it to every current setting.
  void set_undo_manager(UndoManager* manager);
  // False when there is no map; otherwise every setting, in order, gets the model's manager.
  bool update_undo_manager();

  // Observes the current notification_name (no name: every notification) from any sender with
  // process_config_changed.
  void setup_notification();

  // Key-value coding over the map only: a key gives its setting object, or nil.
  Value value_for_key(const std::string& key) override;
  virtual Value value_for_undefined_key(const std::string& key);
  // Writes into the setting stored under key (a given QVConfigObject contributes its value);
  // a key the model does not hold goes to set_value_for_undefined_key.
  void set_value_for_key(const std::string& key, const Value& value) override;
  // Fails with "QVConfigModel:Trying to set undefined key <key>"; writes nothing.
  virtual void set_value_for_undefined_key(const Value& value, const std::string& key);

  // Writes every entry of the source, in its order; stops at the first key this model lacks.
  void update_config_values(QVConfigModel& source);
  void update_config_values(const Record& source);

  // The setting under key in a fresh default_config map (the model's own map is untouched).
  QVConfigObjectRef default_value(const std::string& key);

  // Applies a change notification; the base ignores it and gives false.
  virtual Value process_config_changed(const Notification& notification);

  // Each setting object under its key, in map order.
  void encode_with_coder(KeyedCoder& coder) const;
  // Fresh defaults, then each key of that map written from the coder (missing keys as nil).
  QVConfigModel& init_with_coder(const KeyedCoder& coder);

  // The settings framed by "QVConfigModel::debug " and 53 "*"; writes nothing itself.
  std::string debug_output() const;

 protected:
  QVConfigModel();
  // The construction proper: reset, then the observer registration under the concrete
  // model's notification name. Calling it again re-registers.
  void init();

 private:
  QVConfigObjectRef setting_at(const std::string& key) const;
  RecordRef config_values_;
  UndoManager* undo_manager_ = nullptr;
};

}  // namespace brivane
