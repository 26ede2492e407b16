#pragma once
// QVFileTableDataSource: the files and folders the user added, in the order of adding, and the
// answers the file table's outline view reads the tree through.
//
// The root list is one list for the life of the data source and is only changed in place: the
// converter's settings hold that very list as their source files, so they follow every addition,
// deletion and clearing. Entries are compared by identity; nothing checks for duplicates. The data
// source never reloads the table; its callers do that after each change.

#include <QList>
#include <QUrl>

#include <cstdint>
#include <string>
#include <vector>

#include "app/views/file_table_view/qv_file_data_object.h"
#include "platform/runtime/object.h"
#include "platform/ui/outline_view.h"

namespace brivane {

// Posted on the default notification centre, with the data source as object, when a deletion
// leaves no root entry.
inline constexpr const char* file_table_cleared_notification = "file_table_cleared";

class QVFileTableDataSource : public Object, public OutlineViewDataSource {
  BRIVANE_OBJECT(QVFileTableDataSource)

 public:
  // One element that add_root_files could not add, with the reason.
  struct AddFailure {
    Value element;
    std::string message;
  };

  // The root list itself (entries are QVFileDataObject values).
  const ListRef& data() const { return data_; }
  // A new flat list: each root's files (each folder after its contents), in root order.
  ListRef files() const;

  // Outline data source. The nil item stands for the top level.
  std::int64_t number_of_children_of_item(const Value& item) const override;
  bool is_item_expandable(const Value& item) const override;
  Value child_of_item(std::int64_t index, const Value& item) const override;
  // The entry itself for the column "Filename", the entry's column value for any other.
  Value object_value_for_table_column(const std::string& column_identifier,
                                      const Value& item) const override;

  // Removes entry from the root list (every occurrence) and from the folder below a root that
  // holds it; posts "file_table_cleared" whenever the root list is then empty.
  void delete_file(const Value& entry);
  // Empties the root list in place and answers it; posts nothing.
  const ListRef& clear_files();
  // Appends each element as a root: a path text becomes a new entry, an entry is taken itself.
  // An element that cannot become an entry is skipped and reported (a line on standard output
  // and in the answer); the others are added all the same.
  std::vector<AddFailure> add_root_files(const Value& elements);
  std::vector<AddFailure> add_root_files(const QList<QUrl>& urls);
  // The entry an outline item stands for, or nil when no root holds it (any more).
  Value get_file_by_item(const Value& item) const;

 private:
  void add_root(const Value& element, std::vector<AddFailure>& failures);
  void add_file(const Value& entry);
  bool is_root(const Value& item) const;

  const ListRef data_ = make_list();
};

}  // namespace brivane
