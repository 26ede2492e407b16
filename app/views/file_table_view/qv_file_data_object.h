#pragma once
// QVFileDataObject: one file or folder of the file list, either added by the user (a root entry)
// or found inside an added folder. A folder lists its own entries once, the first time they are
// asked for, so adding a large folder costs next to nothing until someone looks inside.
//
// Nodes are shared (std::shared_ptr) and compared by identity; a folder keeps its children and a
// child refers back to its folder without keeping it. Entries are found through these links,
// never by comparing paths: a child reached through a symbolic link has its target's path, which
// need not lie below its folder's path.

#include <QUrl>

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "lib/qv-managednsview/module/qv_localization_module.h"
#include "platform/runtime/object.h"

struct dirent;

namespace brivane {

class QVFileCellView;
class TextField;
class View;

class QVFileDataObject : public Object,
                         public QVLocalizationModule,
                         public std::enable_shared_from_this<QVFileDataObject> {
  BRIVANE_OBJECT(QVFileDataObject)
  struct Passkey {};

 public:
  // A node for path (a text). Its path is made absolute: a path beginning with "/" has its
  // symbolic links resolved, any other is taken from the current folder. Fails with
  // "nil path passed to QVFileDataObject" for nil and with "\nwrong path '<path>' provided\n"
  // when nothing exists there.
  static std::shared_ptr<QVFileDataObject> create(const Value& path);
  static std::shared_ptr<QVFileDataObject> create(const std::string& path);
  static std::shared_ptr<QVFileDataObject> create(const char* path) {
    return create(std::string(path));
  }
  QVFileDataObject(Passkey, std::string path, std::uint64_t device, std::uint64_t inode);

  const std::string& path() const { return path_; }
  // The folder whose listing made this node; nullptr for a root entry.
  std::shared_ptr<QVFileDataObject> parent() const { return parent_.lock(); }

  // The tree. children() lists the folder on first use and then answers that same list, which
  // only delete_file changes (in place). Entries are nodes held as object values.
  const ListRef& children();
  const ListRef& to_a() { return children(); }
  // A look inside that lists nothing for keeps: children() once the folder is listed, else at
  // most at_most of the entries a listing finds now, so that whoever lists the folder first
  // still sees it as it is then.
  ListRef peek_children(std::size_t at_most);
  Value child(std::int64_t index);  // nil past the end
  std::int64_t length();
  // A folder on disk that is not a document package; asked anew on every call.
  bool is_directory() const;
  // Why the folder could not be listed (it then counts as empty): the system's error text, or
  // "" when it was listed or has not been yet.
  const std::string& listing_error() const { return listing_error_; }
  // A folder reached through a link that leads back to itself or a folder above it: it is listed
  // as having no entries, so no walk of the tree is endless.
  bool is_loop() const { return is_loop_; }
  // An entry its folder's listing found to be a plain file (no folder, no link), as it was then.
  bool is_listed_as_plain_file() const { return inode_ == 0; }
  // True when node lies in the tree below this one and is still held there.
  bool is_include(const Value& node) const;
  Value file(const Value& node) const;  // node itself when is_include, else nil
  // Takes node out of its folder's children when it lies below this one.
  void delete_file(const Value& node);
  // This node and every node below it, each folder after its contents; lists as needed.
  ListRef files();

  std::string basename() const;
  std::string dirname() const;
  QUrl to_url() const;
  std::string to_path() const { return path_; }
  std::string inspect() const override { return path_; }
  // The match of an ICU pattern in path: the matched text, then each group (nil when a group
  // took no part); nil when the pattern does not match.
  Value match(const std::string& pattern) const;

  // What the desktop reports for path: a record with the name keys file_type and app_name, each
  // a text or nil.
  static RecordRef fileinfo(const std::string& path);
  // The same for this node, asked once and kept.
  RecordRef fileinfo() const;
  Value application() const;
  // The localised folder word for a folder, otherwise the reported file type ("" when none).
  std::string type() const;
  // The name without the ending "." + type.
  std::string to_s() const override;
  std::string filename() const { return to_s(); }
  // Human-readable size of the entry itself; "" when the file has gone.
  std::string size() const;
  static std::string to_human(std::uint64_t bytes);
  // The "file" command describes the file as an alias; asked anew on every call.
  bool is_alias() const;
  // Through the installed ConvertibilityOracle; fails when none is installed.
  bool is_convertible() const;
  bool is_accepted_filetype() const;

  // Column values: the key, in lower case, names an operation without arguments ("Filename",
  // "Type", "Size").
  Value value_for_key(const std::string& key) override;

  // The view of this entry's row in the given column, made on the first request and kept, so the
  // table gets the same view every time: the name cell for "Filename", otherwise a plain,
  // read-only text field showing the column's value as it was when the field was made.
  std::shared_ptr<View> cell_view(const std::string& identifier);

 private:
  const std::shared_ptr<QVFileCellView>& file_cell_view();
  // At most at_most entries; error takes why the folder could not be listed.
  ListRef dir_contents(std::size_t at_most, std::string& error);
  static std::shared_ptr<QVFileDataObject> listed_entry(const std::string& prefix,
                                                        const std::string& resolved_prefix,
                                                        const dirent& entry);
  bool is_on_branch(std::uint64_t device, std::uint64_t inode) const;

  std::string path_;
  std::weak_ptr<QVFileDataObject> parent_;
  ListRef children_;  // null until listed
  mutable RecordRef fileinfo_;
  std::shared_ptr<QVFileCellView> file_cell_view_;
  std::map<std::string, std::shared_ptr<TextField>> cell_views_;
  std::uint64_t device_;
  std::uint64_t inode_;  // 0 for a plain file met in a listing: not asked
  bool is_loop_ = false;
  std::string listing_error_;
  // Still in its folder's children: set by the listing, cleared by delete_file, so a lookup
  // need not search the folder's list (the table looks up every row it shows).
  bool is_held_by_parent_ = false;
};

using QVFileDataObjectRef = std::shared_ptr<QVFileDataObject>;

}  // namespace brivane
