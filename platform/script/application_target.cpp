/*
 * Works out which application a text means: from_text reduces it to a short name, looks that up in
 * a fixed table and, only if this fails, checks for a slash to treat the text as a program path. A
 * known name therefore wins even inside a path, and executable_ stays empty.
 */
#include "platform/script/application_target.h"

#include <algorithm>
#include <array>
#include <utility>

#include "platform/runtime/ascii_case.h"

namespace brivane {

namespace {

std::optional<ApplicationFamily> family_of_name(const std::string& name) {
  static const std::array<std::pair<const char*, ApplicationFamily>, 9> names{{
      {"pages", ApplicationFamily::word_processing},
      {"numbers", ApplicationFamily::spreadsheet},
      {"keynote", ApplicationFamily::presentation},
      {"microsoft word", ApplicationFamily::word_processing},
      {"microsoft excel", ApplicationFamily::spreadsheet},
      {"microsoft powerpoint", ApplicationFamily::presentation},
      {"word", ApplicationFamily::word_processing},
      {"excel", ApplicationFamily::spreadsheet},
      {"powerpoint", ApplicationFamily::presentation},
  }};
  // The table is in lower case, so the name must be lowered too for "Microsoft Excel" to match.
  const auto key = ascii_lower(name);
  for (const auto& [known, family] : names) {
    if (key == known) return family;
  }
  return std::nullopt;
}

}  // namespace

std::string ApplicationTarget::short_name(const std::string& text) {
  auto end = text.find_last_not_of('/');
  // Empty text or nothing but slashes has no component; "/Applications/Pages.app/" goes on to give
  // "Pages".
  if (end == std::string::npos) return "";
  const auto trimmed = text.substr(0, end + 1);
  const auto slash = trimmed.rfind('/');
  auto component = slash == std::string::npos ? trimmed : trimmed.substr(slash + 1);
  if (component != ".app" && component.size() > 4 &&
      component.compare(component.size() - 4, 4, ".app") == 0) {
    component.resize(component.size() - 4);
  }
  return component;
}

std::optional<ApplicationTarget> ApplicationTarget::from_text(const std::string& text) {
  ApplicationTarget target;
  target.text_ = text;
  target.name_ = short_name(text);
  target.family_ = family_of_name(target.name_);
  if (target.family_) return target;
  if (text.find('/') == std::string::npos) return std::nullopt;
  target.executable_ = text;
  return target;
}

}  // namespace brivane
