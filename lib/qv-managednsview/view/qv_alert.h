#pragma once
// QVAlert: a ready-made warning alert carrying a message. The caller shows it and reads the answer.

#include <memory>

#include "platform/ui/alert.h"

namespace brivane {

class QVAlert : public Alert {
  BRIVANE_OBJECT(QVAlert)
 public:
  // A new warning alert whose message is the message's text form (nil gives the empty text); no
  // informative text, buttons or icon of its own.
  static std::shared_ptr<QVAlert> error_alert_with_message(const Value& message);
};

}  // namespace brivane
