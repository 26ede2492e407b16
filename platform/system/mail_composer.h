#pragma once
// MailComposer: opens a new message in the user's mail program with the recipient, subject and
// body filled in; the user sends it from there. It goes through xdg-email, else through the
// desktop's handler of mailto: addresses (gio open). The helper is started directly with its
// arguments, never through a shell, so no text of the message can run as a command.

#include <string>
#include <vector>

namespace brivane {

class MailComposer {
 public:
  explicit MailComposer(std::string search_path);
  MailComposer();

  // Whether some way to compose a message exists.
  bool can_compose() const;
  // Starts the composer and answers whether it started. Nothing is waited for.
  bool compose(const std::string& recipient, const std::string& subject,
               const std::string& body) const;

  // The program and arguments compose would start; empty when there is no composer.
  std::vector<std::string> command(const std::string& recipient, const std::string& subject,
                                   const std::string& body) const;
  // A mailto: address that carries the whole message.
  static std::string mailto_url(const std::string& recipient, const std::string& subject,
                                const std::string& body);

 private:
  std::string search_path_;
};

}  // namespace brivane
