#include "platform/iwork/document_formats.h"

#include <unicode/dtfmtsym.h>
#include <unicode/locid.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>

#include "platform/iwork/object_types.h"

namespace brivane {

namespace {

// The halves of the day as the language's own data writes them ("am" and "pm" in en_GB, "AM"
// and "PM" in en_US); none for a language not named.
std::pair<std::string, std::string> halves_of_day(const std::string& locale) {
  if (locale.empty()) return {};
  UErrorCode status = U_ZERO_ERROR;
  const icu::DateFormatSymbols symbols(icu::Locale(locale.c_str()), status);
  std::int32_t count = 0;
  const auto* strings = U_SUCCESS(status) ? symbols.getAmPmStrings(count) : nullptr;
  if (count < 2) return {};
  std::pair<std::string, std::string> halves;
  strings[0].toUTF8String(halves.first);
  strings[1].toUTF8String(halves.second);
  return halves;
}

}  // namespace

DocumentFormats::DocumentFormats(const IworkObjects& objects,
                                 const iwork::SpreadsheetDocument& root) {
  const auto& settings = root.settings();
  const auto& locale = settings.locale();
  const auto& symbols = locale.formatting_symbols();
  // A document that does not list its halves of the day writes them as its language does.
  const auto halves = symbols.has_am_symbol() || symbols.has_pm_symbol()
                          ? std::pair{symbols.am_symbol(), symbols.pm_symbol()}
                          : halves_of_day(locale.locale_identifier());
  small_am_pm_ = halves.first == "am" && halves.second == "pm";
  const auto* object =
      objects.find(settings.custom_format_list().identifier(), object_types::custom_format_list);
  if (!object ||
      !list_.ParseFromArray(object->message.data(), static_cast<int>(object->message.size()))) {
    list_.Clear();
    return;
  }
  const auto count = std::min(list_.uuids_size(), list_.custom_formats_size());
  for (int i = 0; i < count; ++i) {
    const auto& uuid = list_.uuids(i);
    by_identifier_.emplace(std::pair{uuid.upper(), uuid.lower()}, i);
  }
}

NumberFormat DocumentFormats::read(const iwork::FormatStruct& message) const {
  const iwork::CustomFormat* custom = nullptr;
  if (message.has_custom_uid()) {
    const auto found =
        by_identifier_.find({message.custom_uid().upper(), message.custom_uid().lower()});
    if (found != by_identifier_.end()) custom = &list_.custom_formats(found->second);
  } else if (message.has_custom_format()) {
    custom = &message.custom_format();
  }
  // A custom format's own settings are in its default form.
  auto format = fields(custom && custom->has_default_format() ? custom->default_format() : message);
  if (message.has_format_type()) format.type = message.format_type();
  if (!custom) return format;
  for (const auto& condition : custom->conditions()) {
    format.rules.push_back({condition.condition_type(),
                            condition.has_condition_value_dbl() ? condition.condition_value_dbl()
                                                                : condition.condition_value(),
                            fields(condition.condition_format())});
  }
  return format;
}

NumberFormat DocumentFormats::fields(const iwork::FormatStruct& source) const {
  NumberFormat format;
  format.type = source.format_type();
  if (source.has_decimal_places()) format.decimal_places = source.decimal_places();
  format.currency_code = source.currency_code();
  format.negative_style = source.negative_style();
  format.thousands = source.show_thousands_separator();
  if (source.has_fraction_accuracy()) format.fraction_accuracy = source.fraction_accuracy();
  format.date_time_format = source.date_time_format();
  format.duration_style = source.duration_style();
  format.duration_largest = source.duration_unit_largest();
  format.duration_smallest = source.duration_unit_smallest();
  if (source.has_base()) format.radix = source.base();
  format.radix_digits = source.base_places();
  if (source.has_min_integer_width()) format.min_integer_digits = source.min_integer_width();
  if (source.has_decimal_width()) format.decimal_digits = source.decimal_width();
  if (source.has_num_nonspace_integer_digits()) {
    format.zero_integer_digits = source.num_nonspace_integer_digits();
  }
  if (source.has_num_nonspace_decimal_digits()) {
    format.zero_decimal_digits = source.num_nonspace_decimal_digits();
  }
  format.pattern = source.custom_format_string();
  if (source.has_scale_factor()) format.scale = source.scale_factor();
  format.automatic_duration_units = source.use_automatic_duration_units();
  format.small_am_pm = small_am_pm_;
  return format;
}

}  // namespace brivane
