#pragma once
// RootFileListSource: what the file table offers when it announces new root entries under
// "config_changed" — its data source's own list of root entries, the same list object every time,
// changed only in place. The converter's settings keep that very list as src_files.

#include "platform/runtime/value.h"

namespace brivane {

class RootFileListSource {
 public:
  virtual ~RootFileListSource() = default;
  virtual ListRef root_files() = 0;
};

}  // namespace brivane
