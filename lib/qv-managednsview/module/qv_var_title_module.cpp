/*
 * Keeps a view's name and, when none is stored, generates one on the first read and holds on to
 * it, so later reads agree.
 */
#include "lib/qv-managednsview/module/qv_var_title_module.h"

#include <unicode/regex.h>
#include <unicode/unistr.h>

#include "platform/runtime/text_forms.h"

namespace brivane {

std::string generated_view_name(const Object& view) {
  const std::string form = object_description(view.class_name(), view.address());
  UErrorCode status = U_ZERO_ERROR;
  icu::RegexMatcher matcher(icu::UnicodeString::fromUTF8("[\\W]"), 0, status);
  std::string stripped;
  if (U_SUCCESS(status)) {
    // The matcher reads the text in place, so it must outlive the match.
    const icu::UnicodeString input = icu::UnicodeString::fromUTF8(form);
    matcher.reset(input);
    // Deletes each non-word character: #<Box:0x1f> becomes Box0x1f, and the result
    // default_view_nameBox0x1f.
    matcher.replaceAll(icu::UnicodeString(), status).toUTF8String(stripped);
  }
  // One test covers both steps, since ICU calls do nothing once status holds a failure.
  if (U_FAILURE(status)) throw Error("generated_view_name: " + std::string(u_errorName(status)));
  return "default_view_name" + stripped;
}

std::string QVVarTitleModule::var_title() {
  if (!var_title_) var_title_ = generated_view_name(module_host());
  return *var_title_;
}

Value QVVarTitleModule::set_var_title(const Value& name) {
  if (is_truthy(name)) {
    var_title_ = to_s(name);
  } else {
    var_title_.reset();
  }
  return name;
}

}  // namespace brivane
