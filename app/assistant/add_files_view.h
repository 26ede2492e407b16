#pragma once
// AddFilesView: the first page (step 0). It holds the file area, where the user drops documents
// and folders, and the Next button, which starts disabled; the main window controller enables it
// when files are dropped and disables it when the table is emptied.

#include <memory>

#include "app/assistant/core/assistant_content_view.h"

namespace brivane {

class AddFilesView : public AssistantContentView {
  BRIVANE_CLASS_NAME(AddFilesView)

 public:
  void init_views() override;
  Value views_configs() override;

 private:
  void configure_views() override;
  void constrain_views();
  RecordRef src_label_config() const;
  std::shared_ptr<View> file_area();

  std::shared_ptr<View> file_area_;
};

}  // namespace brivane
