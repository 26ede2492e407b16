#pragma once
// ApplicationTarget: what the text after "tell application" asks for. A name such as
// "Pages.app" or "Microsoft Excel.app" (alone or at the end of a path) names a family of
// documents; any other path names a program, which the office layer accepts only when it is an
// office executable.

#include <optional>
#include <string>

#include "platform/script/application_family.h"

namespace brivane {

class ApplicationTarget {
 public:
  // nullopt when the text names neither a known application nor a path.
  static std::optional<ApplicationTarget> from_text(const std::string& text);

  const std::string& text() const { return text_; }
  // The application's name for messages: the last path component without a final ".app".
  const std::string& name() const { return name_; }
  // Set when the text names a known application.
  std::optional<ApplicationFamily> family() const { return family_; }
  // Set when the text is a path that names no known application: the program to run.
  const std::string& executable() const { return executable_; }

  // The last component of an application text (trailing "/" ignored) with a final ".app" removed,
  // unless the component is exactly ".app".
  static std::string short_name(const std::string& text);

 private:
  std::string text_;
  std::string name_;
  std::optional<ApplicationFamily> family_;
  std::string executable_;
};

}  // namespace brivane
