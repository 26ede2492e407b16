#pragma once
// ConversionAlertController: one modal alert about a conversion — a warning with the application's
// icon, a message and buttons, every text looked up through loc_str. Each run_alert builds and
// shows a fresh alert and remembers whether it was answered with the first button.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/connectors_module.h"
#include "lib/qv-managednsview/module/qv_localization_module.h"
#include "platform/runtime/object.h"

namespace brivane {

class Alert;
class Image;

class ConversionAlertController : public Object,
                                  public ConnectorsModule,
                                  public QVLocalizationModule {
  BRIVANE_OBJECT(ConversionAlertController)

 public:
  // True when the user answered with the first button.
  bool run_alert();
  // The last answer; none before the first run_alert.
  std::optional<bool> stat() const { return stat_; }

 protected:
  // The lookup keys of the message and of the buttons, in order.
  virtual std::string message_key() const = 0;
  virtual std::vector<std::string> button_keys() const = 0;

 private:
  std::shared_ptr<Alert> new_alert() const;
  static std::shared_ptr<Image> brivane_icon();

  std::optional<bool> stat_;
};

// Asks before a run: Continue or Cancel.
class RunConversionAlertController : public ConversionAlertController {
  BRIVANE_CLASS_NAME(RunConversionAlertController)

 protected:
  std::string message_key() const override { return "convert_warning"; }
  std::vector<std::string> button_keys() const override { return {"Continue", "Cancel"}; }
};

// Tells that a run has finished: Continue only.
class FinishedConversionAlertController : public ConversionAlertController {
  BRIVANE_CLASS_NAME(FinishedConversionAlertController)

 protected:
  std::string message_key() const override { return "conversion_finished"; }
  std::vector<std::string> button_keys() const override { return {"Continue"}; }
};

}  // namespace brivane
