#include "app/error_report_controller.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QtGlobal>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string_view>

#include "app/converter/conversion_log.h"
#include "platform/foundation/bundle.h"
#include "platform/foundation/file_system.h"
#include "platform/foundation/process_info.h"
#include "platform/office/office_settings.h"
#include "platform/ui/alert.h"
#include "platform/ui/application.h"

namespace brivane {

std::string ErrorReportController::os_version(const std::string& os_release) {
  std::string version = ProcessInfo::operating_system_version(os_release);
  return ProcessInfo::operating_system_name(os_release) + (version.empty() ? "" : " " + version);
}

namespace {

// The text of the first <value> of the registry property named `name` ("" when it has none).
std::string registry_value(const std::string& xml, const std::string& name) {
  const std::size_t property = xml.find("oor:name=\"" + name + "\">");
  if (property == std::string::npos) return "";
  const std::size_t end = xml.find("</prop>", property);
  const std::size_t value = xml.find("<value>", property);
  if (value == std::string::npos || value > end) return "";
  const std::size_t from = value + std::string_view("<value>").size();
  const std::size_t to = xml.find("</value>", from);
  return to == std::string::npos || to > end ? "" : xml.substr(from, to - from);
}

}  // namespace

std::string ErrorReportController::default_office() {
  return OfficeSettings::default_executable();
}

std::string ErrorReportController::office_version(const std::string& program) {
  // The office's own configuration names its version beside the program (program/soffice,
  // share/registry/main.xcd): read there, no office is started for the report.
  std::error_code error;
  const auto real = std::filesystem::canonical(program, error);
  if (error) return "unknown";
  std::ifstream file(real.parent_path().parent_path() / "share" / "registry" / "main.xcd",
                     std::ios::binary);
  const std::string xml{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  const std::string version = registry_value(xml, "ooSetupVersionAboutBox");
  static const QRegularExpression plain("^[0-9][0-9A-Za-z.+-]*$");
  const std::string whole = version + registry_value(xml, "ooSetupVersionAboutBoxSuffix");
  return plain.match(QString::fromStdString(whole)).hasMatch() ? whole : "unknown";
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
  body += "LibreOffice version: " + office_version() + "\n";
  body += std::string("Qt version: ") + qVersion() + "\n";
  if (logger_) body += logger_->to_s();
  return body;
}

std::shared_ptr<Alert> ErrorReportController::new_alert(const std::string& kept_as) const {
  auto alert = std::make_shared<Alert>();
  alert->set_alert_style(Alert::Style::warning);
  alert->set_message_text(loc_str("report_error_warning"));
  if (!kept_as.empty()) alert->set_informative_text(loc_str("report_error_kept %@", kept_as));
  alert->set_icon(Application::shared().application_icon_image());
  alert->add_button_with_title(loc_str("Continue"));
  return alert;
}

namespace {

// Where a cut may fall at or before `at`: after the last line break before it, else at a character
// boundary (never inside a UTF-8 sequence).
std::size_t cut_before(const std::string& text, std::size_t at) {
  if (at == 0) return 0;
  if (auto line = text.rfind('\n', at - 1); line != std::string::npos) return line + 1;
  while (at > 0 && at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) --at;
  return at;
}

// Where a cut may fall at or after `at`: after the next line break, else at a character boundary.
std::size_t cut_after(const std::string& text, std::size_t at) {
  if (at == 0 || text[at - 1] == '\n') return at;
  if (auto line = text.find('\n', at); line != std::string::npos) return line + 1;
  while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) ++at;
  return at;
}

}  // namespace

std::string ErrorReportController::shortened_body(const std::string& body,
                                                  const std::string& saved_as, bool attached) {
  if (MailComposer::encoded_length(body) <= MailComposer::longest_body) return body;
  const std::string note =
      "\n[The log is too long for one message, so its middle is left out here." +
      (saved_as.empty() ? std::string()
                        : std::string(" The whole report is ") + (attached ? "attached and " : "") +
                              "kept in " + saved_as + ".") +
      "]\n\n";
  const std::size_t half = (MailComposer::longest_body - MailComposer::encoded_length(note)) / 2;

  std::size_t head = 0;
  for (std::size_t used = 0; head < body.size(); ++head) {
    used += MailComposer::encoded_length(body[head]);
    if (used > half) break;
  }
  head = cut_before(body, head);
  std::size_t tail = body.size();
  for (std::size_t used = 0; tail > head; --tail) {
    used += MailComposer::encoded_length(body[tail - 1]);
    if (used > half) break;
  }
  if (tail > head) tail = std::max(head, cut_after(body, tail));
  return body.substr(0, head) + note + body.substr(tail);
}

std::string ErrorReportController::reports_folder() {
  return fs::join(fs::user_cache_folder(), "error-reports");
}

std::string ErrorReportController::save_report(const std::string& text) {
  const QString folder = QString::fromStdString(reports_folder());
  // The log names the user's files: the folder and the reports are the user's alone.
  if (!QDir().mkpath(folder) ||
      !QFile::setPermissions(
          folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner))
    return "";

  // Names sort by time to the nanosecond, so a name that pruning freed is never taken again by a
  // later report (which would then sort among the oldest).
  const auto since_epoch = std::chrono::system_clock::now().time_since_epoch();
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(since_epoch);
  const auto nanoseconds =
      std::chrono::duration_cast<std::chrono::nanoseconds>(since_epoch - seconds).count();
  char fraction[16];
  std::snprintf(fraction, sizeof fraction, "%09lld", static_cast<long long>(nanoseconds));
  const std::string stem = fs::join(
      folder.toStdString(),
      "brivane-error-report-" +
          QDateTime::fromSecsSinceEpoch(seconds.count()).toString("yyyyMMdd-HHmmss").toStdString() +
          "-" + fraction);
  QFile file;
  for (int n = 1; !file.isOpen() && n < 100; ++n) {
    file.setFileName(
        QString::fromStdString(stem + (n < 10 ? "-0" : "-") + std::to_string(n) + ".txt"));
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly,
                   QFileDevice::ReadOwner | QFileDevice::WriteOwner) &&
        !file.exists())
      return "";
  }
  if (!file.isOpen()) return "";
  const auto size = static_cast<qint64>(text.size());
  const bool written = file.write(text.data(), size) == size && file.flush();
  file.close();
  if (!written || file.error() != QFileDevice::NoError) {
    file.remove();
    return "";
  }

  // The names sort by time: all but the newest few go.
  QStringList reports = QDir(folder).entryList({"brivane-error-report-*.txt"}, QDir::Files,
                                               QDir::Name | QDir::Reversed);
  for (qsizetype i = kept_reports; i < reports.size(); ++i) QDir(folder).remove(reports[i]);
  return file.fileName().toStdString();
}

void ErrorReportController::run() {
  const std::string whole = mail_body();
  const bool attaches = email_service().can_attach();
  std::string body = whole;
  std::string kept;
  if (MailComposer::encoded_length(whole) > MailComposer::longest_body) {
    kept = save_report(whole);
    body = shortened_body(whole, kept, attaches);
  }
  // A report no mail program took is kept all the same, so the run's log is not lost; the
  // warning names the file. This controller is gone by the time a composer fails, so the
  // warning is built anew then.
  auto warn = [whole, kept]() mutable {
    if (kept.empty()) kept = save_report(whole);
    ErrorReportController().new_alert(kept)->run_modal();
  };
  if (email_service().can_compose() &&
      email_service().compose(support_mail_address, subject, body, attaches ? kept : "", warn))
    return;
  warn();
}

}  // namespace brivane
