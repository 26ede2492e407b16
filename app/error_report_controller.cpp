#include "app/error_report_controller.h"

#include "app/converter/conversion_log.h"
#include "platform/foundation/bundle.h"
#include "platform/foundation/process_info.h"
#include "platform/ui/alert.h"
#include "platform/ui/application.h"

namespace brivane {

std::string ErrorReportController::os_version(const std::string& os_release) {
  std::string version = ProcessInfo::operating_system_version(os_release);
  return ProcessInfo::operating_system_name(os_release) + (version.empty() ? "" : " " + version);
}

std::string ErrorReportController::mail_body() const {
  std::string body = "\n";
  body += "Please enter a short description of the error\n";
  body +=
      "We respect your privacy. By sending this mail you agree to our privacy policy which you "
      "find at ";
  body += privacy_policy_address;
  body += "\n\n";
  body += "Brivane version: " + Bundle::main().info("CFBundleVersion") + "\n";
  body += "Operating System: " + os_version() + "\n";
  if (logger_) body += logger_->to_s();
  return body;
}

std::shared_ptr<Alert> ErrorReportController::new_alert() const {
  auto alert = std::make_shared<Alert>();
  alert->set_alert_style(Alert::Style::warning);
  alert->set_message_text(loc_str("report_error_warning"));
  alert->set_icon(Application::shared().application_icon_image());
  alert->add_button_with_title(loc_str("Continue"));
  return alert;
}

void ErrorReportController::run() {
  if (email_service().can_compose() &&
      email_service().compose(support_mail_address, subject, mail_body()))
    return;
  new_alert()->run_modal();
}

}  // namespace brivane
