#include "platform/system/mail_composer.h"

#include <QProcess>
#include <QStringList>
#include <QUrl>

#include "platform/system/program_search.h"

namespace brivane {

MailComposer::MailComposer(std::string search_path) : search_path_(std::move(search_path)) {}
MailComposer::MailComposer() : MailComposer(process_search_path()) {}

bool MailComposer::can_compose() const {
  return !command("", "", "").empty();
}

std::string MailComposer::mailto_url(const std::string& recipient, const std::string& subject,
                                     const std::string& body) {
  auto encode = [](const std::string& text) {
    return QString::fromUtf8(QUrl::toPercentEncoding(QString::fromStdString(text)));
  };
  return ("mailto:" + encode(recipient) + "?subject=" + encode(subject) + "&body=" + encode(body))
      .toStdString();
}

std::vector<std::string> MailComposer::command(const std::string& recipient,
                                               const std::string& subject,
                                               const std::string& body) const {
  if (auto xdg_email = find_program("xdg-email", search_path_); !xdg_email.empty()) {
    return {xdg_email, "--utf8", "--subject", subject, "--body", body, recipient};
  }
  if (auto gio = find_program("gio", search_path_); !gio.empty()) {
    return {gio, "open", mailto_url(recipient, subject, body)};
  }
  return {};
}

bool MailComposer::compose(const std::string& recipient, const std::string& subject,
                           const std::string& body) const {
  auto parts = command(recipient, subject, body);
  if (parts.empty()) return false;
  QStringList arguments;
  for (std::size_t i = 1; i < parts.size(); ++i) arguments << QString::fromStdString(parts[i]);
  return QProcess::startDetached(QString::fromStdString(parts.front()), arguments);
}

}  // namespace brivane
