#include "app/assistant/choose_export_format_view.h"

#include "app/converter/target_formats.h"
#include "lib/qv-managednsview/view/qv_pop_up_button.h"
#include "platform/layout/layout_format_options.h"

namespace brivane {

Value ChooseExportFormatView::views_configs() {
  return Value(make_list({Value(go_button_config("Next")), Value(back_button_config()),
                          Value(export_format_label_config()), Value(export_format_config())}));
}

RecordRef ChooseExportFormatView::export_format_label_config() const {
  return make_record({{Symbol("viewtype"), "label"},
                      {Symbol("ui_title"), loc_str("Export format") + ":"},
                      {Symbol("var_title"), "export_format_label"}});
}

RecordRef ChooseExportFormatView::export_format_config() const {
  return make_record(
      {{Symbol("var_title"), "export_formats"},
       {Symbol("viewtype"), "checkboxgroup"},
       {Symbol("value"), cval("export_formats")},
       {Symbol("ui_title"), loc_str("Export Format") + "\u2026"},
       {Symbol("notification_name"), *notification_name()},
       {Symbol("options"),
        make_list(
            {Value(QVPopUpButton::option(loc_str("Apple iWork Format"), "iwork_format",
                                         TargetFormats::IWORK_TARGET_FORMAT)),
             Value(QVPopUpButton::option(loc_str("Microsoft Office Format"), "ms_office_format",
                                         TargetFormats::MSOFFICE_TARGET_FORMAT)),
             Value(QVPopUpButton::option(loc_str("PDF Format"), "pdf_format",
                                         TargetFormats::PDF_TARGET_FORMAT))})}});
}

void ChooseExportFormatView::reset() {
  set_reported_value(required_view("export_formats"), "set_value:", cval("export_formats"));
}

void ChooseExportFormatView::configure_views() {
  set_view_enabled(*required_view("go_button"), true);
  constrain_views();
}

void ChooseExportFormatView::constrain_views() {
  add_constraints(Value(
      make_list({Value(make_record(
                     {{Symbol("constraint"), "H:|-(>=0)-[back_button]-[go_button(64)]-|"},
                      {Symbol("options"), static_cast<int>(layout_format::align_all_center_y)}})),
                 Value("H:|-[export_format_label]-|"), Value("H:|-[export_formats]-|"),
                 Value("V:|-[export_format_label(==16)]-[export_formats]-(>=8)-[go_button]-|")})));
}

}  // namespace brivane
