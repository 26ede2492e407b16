#pragma once
// QVFileTableView: the table of the files and folders to convert: an outline with the columns
// Filename (icon and name), Type and Size over the tree its data source holds. Root rows are
// the added files and folders; a folder row expands to the folder's entries, which are listed
// only then.
//
// The user removes the selected rows with Backspace or Forward Delete, copies their paths with
// Copy, and drops further files anywhere on the table. After every addition the table posts
// "config_changed" with itself as object: the converter's settings then take the data source's root
// list itself as their source files, so deletions and clearing reach the settings without any
// further notice.

#include <memory>
#include <string>
#include <vector>

#include <QList>
#include <QUrl>

#include "app/converter/config_change_module.h"
#include "app/converter/root_file_list_source.h"
#include "app/views/file_table_view/file_drag_target.h"
#include "app/views/file_table_view/qv_file_table_data_source.h"
#include "lib/qv-managednsview/module/qv_localization_module.h"
#include "platform/ui/outline_view.h"

namespace brivane {

class QVFileTableView : public FileDropView<OutlineView>,
                        public OutlineViewDelegate,
                        public ConfigChangeModule,
                        public QVLocalizationModule,
                        public RootFileListSource {
  BRIVANE_OBJECT(QVFileTableView)
 public:
  // The columns, left to right, and their minimum widths.
  static const std::vector<std::string>& data_categories();
  static double min_width_of(const std::string& identifier);

  // The complete, empty table, registered for file drops.
  QVFileTableView();
  ~QVFileTableView() override;

  QVFileTableDataSource& data_source() { return *data_source_; }
  ListRef root_files() override { return data_source_->data(); }

  // Appends the entries (path texts or entries) after the root entries, reloads and posts
  // "config_changed". An entry whose path has gone is skipped and reported on standard output.
  // Answers how many root entries were added.
  std::size_t add_root_files(const Value& entries);
  std::size_t add_root_files(const QList<QUrl>& urls);
  // Empties the root list in place and reloads; posts nothing.
  void clear_files();
  // Expands every root with everything below it.
  void expand_all_items();
  // Removes the entries of the selected rows from the tree (a row's entry is gone with its
  // folder when the folder was removed first) and reloads.
  void delete_selected_rows();
  // Edit menu commands while the table has the focus: Copy puts the selected rows' paths on the
  // pasteboard (as text and as file URIs), Select All selects every row shown.
  void copy();
  void select_all();
  bool validate_menu_item(const Value& item) const;

  std::shared_ptr<View> view_for_table_column(OutlineView& outline, TableColumn* column,
                                              const Value& item) override;

 protected:
  // Backspace and Forward Delete remove the selected rows; other keys do nothing.
  void key_up(const KeyEvent& event) override;

 private:
  std::size_t finish_adding(std::size_t roots_before);
  void setup_data_categories();
  void setup_header();

  std::unique_ptr<QVFileTableDataSource> data_source_;
};

}  // namespace brivane
