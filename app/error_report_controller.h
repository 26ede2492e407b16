#pragma once
// ErrorReportController: the error report of the result page. It opens a new message to the
// makers' support in the user's mail program, with a fixed subject and a body that asks for a
// short description and carries the application's version, the operating system and the whole
// log of the last run; the user sends it from there. Where no mail program can be started, a
// warning alert says so. One controller serves one click.

#include <memory>
#include <string>

#include "lib/qv-managednsview/module/qv_localization_module.h"
#include "platform/runtime/object.h"
#include "platform/system/mail_composer.h"

namespace brivane {

class Alert;
class ConversionLog;

class ErrorReportController : public Object, public QVLocalizationModule {
  BRIVANE_CLASS_NAME(ErrorReportController)
 public:
  static constexpr const char* support_mail_address = "support@brivane.org";
  static constexpr const char* privacy_policy_address = "https://brivane.org/privacy";
  static constexpr const char* subject = "Brivane Error Report";

  ErrorReportController() = default;
  // Tests give a composer that looks for its programs elsewhere.
  explicit ErrorReportController(MailComposer composer) : email_service_(std::move(composer)) {}

  const std::shared_ptr<ConversionLog>& logger() const { return logger_; }
  void set_logger(std::shared_ptr<ConversionLog> logger) { logger_ = std::move(logger); }

  // Composes the report, or shows the warning when it cannot.
  void run();

  std::string mail_body() const;
  // The operating system as its os-release file names it ("Debian GNU/Linux 12").
  static std::string os_version(const std::string& os_release = "/etc/os-release");
  std::shared_ptr<Alert> new_alert() const;

 private:
  const MailComposer& email_service() const { return email_service_; }

  std::shared_ptr<ConversionLog> logger_;
  MailComposer email_service_;
};

}  // namespace brivane
