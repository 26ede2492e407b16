#pragma once
// ConverterConfig: the settings of a conversion run — src_dir, trg_dir, rebuild_struct,
// overwrite_existing, copy_nonconvertible_files, src_files and export_formats, in this order. It
// learns the user's choices from "config_changed": a change record sets the named setting; the
// file table's own post makes the table's list of root entries (that very list) src_files.

#include <string>

#include "lib/qv-managednsview/model/qv_config_model.h"

namespace brivane {

class ConverterConfig : public QVConfigModel {
  BRIVANE_OBJECT(ConverterConfig)

 public:
  ConverterConfig();

  RecordRef default_config() override;
  std::optional<std::string> notification_name() const override {
    return std::string("config_changed");
  }
  // A change record writes its value, as it came, into the setting named by its key; a record for
  // a key that names no setting changes nothing and is reported on standard output. A post by a
  // RootFileListSource stores its root list as src_files.
  Value process_config_changed(const Notification& notification) override;

 private:
  // $HOME/Documents, absolute, links resolved, without a trailing "/".
  static std::string docs_dir();
};

}  // namespace brivane
