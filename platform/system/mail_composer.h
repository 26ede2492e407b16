#pragma once
// MailComposer: opens a new message in the user's mail program with the recipient, subject and
// body filled in; the user sends it from there. It goes through xdg-email, else through the
// desktop's handler of mailto: addresses (gio open). The helper is started directly with its
// arguments, never through a shell, so no text of the message can run as a command.

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace brivane {

class MailComposer {
 public:
  // The longest body a composer is handed. xdg-email passes the whole message on as one
  // percent-encoded mailto: address, and the kernel refuses a single argument of 128 KiB or
  // more; the rest of the room is left for the recipient, the subject and an attachment's path.
  static constexpr std::size_t longest_body = 120 * 1024;

  explicit MailComposer(std::string search_path);
  MailComposer();

  // Whether some way to compose a message exists.
  bool can_compose() const;
  // Whether the composer found hands an attachment on (xdg-email does; the mailto: handler
  // cannot carry one).
  bool can_attach() const;
  // Starts the composer and answers whether it started. The composer is not waited for: when
  // it ends with a failure (no mail program behind xdg-email, say), on_failure runs later, on
  // this thread's event loop. A non-empty attachment is a file handed along with the message
  // (xdg-email only; the mailto: handler cannot carry one).
  bool compose(const std::string& recipient, const std::string& subject, const std::string& body,
               const std::string& attachment = {}, std::function<void()> on_failure = {}) const;

  // The program and arguments compose would start; empty when there is no composer.
  std::vector<std::string> command(const std::string& recipient, const std::string& subject,
                                   const std::string& body,
                                   const std::string& attachment = {}) const;
  // A mailto: address that carries the whole message.
  static std::string mailto_url(const std::string& recipient, const std::string& subject,
                                const std::string& body);
  // The length of text once xdg-email has percent-encoded it into a mailto: address: letters,
  // digits and "@.-\/" stay, a line break becomes "%0D%0A", every other byte "%XX".
  static std::size_t encoded_length(const std::string& text);
  static std::size_t encoded_length(char byte);

 private:
  std::string search_path_;
};

}  // namespace brivane
