#pragma once
// ErrorReportController: the error report of the result page. It opens a new message to the
// makers' support in the user's mail program, with a fixed subject and a body that asks for a
// short description and carries the versions of the application, the operating system, the office
// and Qt, and the whole log of the last run; the user sends it from there. Where no mail program
// can be started, or the one started fails, a warning alert says so; the report is then kept in a
// file of the user's cache, which the warning names, so the log of the run is not lost. One
// controller serves one click.
//
// A mail program takes the message as one command-line argument, which the system limits to
// 128 KiB; the log of a run over a thousand files is larger. Such a report is kept whole in a
// file of the user's cache, attached to the message where the composer can attach files, and
// the body keeps the beginning and the end of the log with a line saying where the rest is.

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
  // The body as sent: the beginning and the end of body, together no longer than a composer takes
  // (MailComposer::longest_body), around a line that says the middle is left out and names the
  // file with the whole report (saved_as; empty when it could not be kept), and says it is
  // attached only when it is.
  static std::string shortened_body(const std::string& body, const std::string& saved_as,
                                    bool attached);
  // Keeps text in a new file of the reports folder (readable by the user only) and answers its
  // path, or "" when it cannot be written. Only the newest reports are kept.
  static std::string save_report(const std::string& text);
  // $XDG_CACHE_HOME/brivane/error-reports
  static std::string reports_folder();
  static constexpr int kept_reports = 5;
  // The operating system as its os-release file names it ("Debian GNU/Linux 12").
  static std::string os_version(const std::string& os_release = "/etc/os-release");
  // The version of the office whose program this is ("7.4.7.2"), as its configuration beside the
  // program names it; "unknown" when it names none. Starts no office.
  static std::string office_version(const std::string& program = default_office());
  // The warning that no mail program took the report; kept_as: the file that keeps it ("" when
  // it could not be kept).
  std::shared_ptr<Alert> new_alert(const std::string& kept_as = "") const;

 private:
  const MailComposer& email_service() const { return email_service_; }
  static std::string default_office();

  std::shared_ptr<ConversionLog> logger_;
  MailComposer email_service_;
};

}  // namespace brivane
