#pragma once
// ChooseExportFormatView: the second page (step 1). The user ticks the target formats — Apple
// iWork, Microsoft Office, PDF — in a group of checkboxes whose value, the list of ticked tags, is
// the converter setting export_formats. The group reports each change itself; the page builds and
// lays out its controls and reloads the group on a restart.

#include "app/assistant/core/assistant_content_view.h"

namespace brivane {

class ChooseExportFormatView : public AssistantContentView {
  BRIVANE_CLASS_NAME(ChooseExportFormatView)

 public:
  Value views_configs() override;
  // Shows the setting's current list again, and reports it back as a change.
  void reset() override;

 private:
  void configure_views() override;
  void constrain_views();
  RecordRef export_format_label_config() const;
  RecordRef export_format_config() const;
};

}  // namespace brivane
