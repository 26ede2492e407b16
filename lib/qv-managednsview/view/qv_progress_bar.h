#pragma once
// QVProgressBar: a progress indicator whose range comes from its record. The conversion moves it
// through the progress-bar controller.

#include <memory>

#include "lib/qv-managednsview/view/qv_configurable_widget.h"
#include "platform/ui/progress_indicator.h"

namespace brivane {

class QVProgressBar : public ProgressIndicator, public QVConfigurableWidget {
  BRIVANE_OBJECT(QVProgressBar)
 public:
  QVProgressBar() = default;
  // Keys: max_value, min_value (numbers, applied as doubles).
  static std::shared_ptr<QVProgressBar> make(const Value& record);

 protected:
  void configure() override;
};

}  // namespace brivane
