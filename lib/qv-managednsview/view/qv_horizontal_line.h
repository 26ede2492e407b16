#pragma once
// QVHorizontalLine: a thin separator line. It reads nothing of its record; the factory names it
// and gives it its tool tip afterwards.

#include "lib/qv-managednsview/view/qv_configurable_widget.h"
#include "platform/ui/box.h"

namespace brivane {

class QVHorizontalLine : public Box, public QVConfigurableWidget {
  BRIVANE_OBJECT(QVHorizontalLine)
 public:
  QVHorizontalLine() : Box(Type::separator) {}
};

}  // namespace brivane
