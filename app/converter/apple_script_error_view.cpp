#include "app/converter/apple_script_error_view.h"

#include <iostream>

#include "app/converter/conversion_log.h"
#include "platform/runtime/text_forms.h"

namespace brivane {
namespace {

std::string field(const Record& error, const char* key) {
  return to_s(error.get(Value(key)));
}

}  // namespace

AppleScriptErrorView::AppleScriptErrorView(Value result) : error_(std::move(result)) {}

std::string AppleScriptErrorView::to_s() const {
  return description() + output_string();
}

std::string AppleScriptErrorView::output_string() const {
  if (!error_.is_record()) return "No NSAppleScriptError received!";
  const Record& error = *error_.as_record();
  const std::string stars(40, '*');
  const Value code = error.get(Symbol("script_code"));
  const std::string scripts =
      code.is_record() ? ConversionLog::script_map_text(*code.as_record()) : brivane::to_s(code);
  return stars + "\n" + "NSAppleStringError\n" + "\t" +
         field(error, "NSAppleScriptErrorBriefMessage") + "\n\n" +
         "\tNSAppleScriptErrorNumber: " + field(error, "NSAppleScriptErrorNumber") + "\n" +
         "\tNSAppleScriptErrorAppName: " + field(error, "NSAppleScriptErrorAppName") + "\n" +
         "\n\tNSAppleScriptErrorRange: " + field(error, "NSAppleScriptErrorRange") + "\n" +
         "\n\tNSAppleScriptErrorMessage: " + field(error, "NSAppleScriptErrorMessage") + "\n" +
         "\n" + scripts + "\n" + stars + "\n\n";
}

void AppleScriptErrorView::log_to_puts(std::ostream& out) const {
  const std::string text = output_string();
  out << text;
  if (!text.ends_with('\n')) out << '\n';
}

void AppleScriptErrorView::log_to_puts() const {
  log_to_puts(std::cout);
}

std::string AppleScriptErrorView::summary(const Record& error) {
  return "\t" + field(error, "NSAppleScriptErrorBriefMessage") + "\n" +
         "\tNSAppleScriptErrorNumber: " + field(error, "NSAppleScriptErrorNumber") + "\n" +
         "\tNSAppleScriptErrorAppName: " + field(error, "NSAppleScriptErrorAppName") + "\n" +
         "\tNSAppleScriptErrorRange: " + field(error, "NSAppleScriptErrorRange") + "\n" +
         "\tNSAppleScriptErrorMessage: " + field(error, "NSAppleScriptErrorMessage");
}

}  // namespace brivane
