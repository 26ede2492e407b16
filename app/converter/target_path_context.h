#pragma once
// TargetPathContext: what the target-path rules read from the conversion controller that owns
// them: the run's settings, the subfolder part of target folders and which paths its planned jobs
// already use.

#include <string>

#include "platform/runtime/value.h"

namespace brivane {

class TargetPathContext {
 public:
  virtual ~TargetPathContext() = default;
  // The plain value of the run's setting under key ("trg_dir", "rebuild_struct",
  // "export_formats"); nil when the run has no such setting.
  virtual Value setting_value(const std::string& key) const = 0;
  // "" for an empty folder stack, else the names joined by "/" and followed by "/" ("A/B/").
  virtual std::string subdir_paths_string() const = 0;
  // True when a planned job has a source or target path whose canonical form (links resolved,
  // "." and ".." and repeated "/" dropped) is that of path. is_absent says the caller has just
  // found nothing at path, so its last part is no link and need not be looked at again.
  virtual bool is_planned_path(const std::string& path, bool is_absent = false) const = 0;
};

}  // namespace brivane
