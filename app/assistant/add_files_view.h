#pragma once
// AddFilesView: the first page (step 0). It holds the file area, where the user drops documents
// and folders, and the Next button, which starts disabled; the main window controller enables it
// when files are dropped and disables it when the table is emptied. The file area belongs to the
// page's FileTableViewController, made with the page and kept for its life.

#include <memory>

#include "app/assistant/core/assistant_content_view.h"

namespace brivane {

class FileTableViewController;

class AddFilesView : public AssistantContentView {
  BRIVANE_OBJECT(AddFilesView)

 public:
  void init_views() override;
  Value views_configs() override;
  // Made on the first request, the same one afterwards.
  std::shared_ptr<FileTableViewController> file_table_view_controller();

 private:
  void configure_views() override;
  void constrain_views();
  RecordRef src_label_config() const;

  std::shared_ptr<FileTableViewController> file_table_view_controller_;
};

}  // namespace brivane
