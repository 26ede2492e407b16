#include "platform/iwork/document_formats.h"

#include <algorithm>

#include "platform/iwork/object_types.h"

namespace brivane {

DocumentFormats::DocumentFormats(const IworkObjects& objects,
                                 const iwork::SpreadsheetDocument& root) {
  const auto& settings = root.settings();
  const auto& symbols = settings.locale().formatting_symbols();
  small_am_pm_ = symbols.am_symbol() == "am" && symbols.pm_symbol() == "pm";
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
