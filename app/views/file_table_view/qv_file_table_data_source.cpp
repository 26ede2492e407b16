/*
 * Answers an outline view's questions about a tree of files by walking one list of roots, and
 * changes that list in place. When children or column values are read, the view's item is first
 * looked up again through get_file_by_item, so an item the tree no longer holds yields nil instead
 * of old content. Both ways of adding end in add_root, which turns a failed element into a report
 * and lets the loop go on. Deleting works by identity, first on the roots and then inside them.
 */
#include "app/views/file_table_view/qv_file_table_data_source.h"

#include <algorithm>
#include <iostream>

#include "app/views/file_table_view/diagnostic_text.h"
#include "platform/foundation/notification_center.h"
#include "platform/runtime/text_forms.h"

namespace brivane {
namespace {

constexpr const char* name_column = "Filename";

}  // namespace

const SelectorTable& QVFileTableDataSource::class_selectors() {
  using Self = QVFileTableDataSource;
  static const SelectorTable table(
      &Object::class_selectors(),
      {{"data", action(&Self::data)},
       {"files:", [](Object& o, const Value&) { return Value(dynamic_cast<Self&>(o).files()); }},
       {"clear_files", action(&Self::clear_files)},
       {"delete_file:", action(&Self::delete_file)},
       {"get_file_by_item:", action(&Self::get_file_by_item)},
       {"add_root_files:", [](Object& o, const Value& elements) {
          // Callers by selector get the messages alone, as a list of texts; an empty list means
          // that no element failed.
          auto messages = make_list();
          for (const auto& failure : dynamic_cast<Self&>(o).add_root_files(elements))
            messages->push_back(failure.message);
          return Value(messages);
        }}});
  return table;
}

ListRef QVFileTableDataSource::files() const {
  auto out = make_list();
  for (const Value& root : *data_) {
    if (auto* entry = root.object_as<QVFileDataObject>()) {
      const ListRef part = entry->files();
      out->insert(out->end(), part->begin(), part->end());
    }
  }
  return out;
}

std::int64_t QVFileTableDataSource::number_of_children_of_item(const Value& item) const {
  if (item.is_nil()) return static_cast<std::int64_t>(data_->size());
  auto* entry = item.object_as<QVFileDataObject>();
  return entry ? entry->length() : 0;
}

bool QVFileTableDataSource::is_item_expandable(const Value& item) const {
  auto* entry = item.object_as<QVFileDataObject>();
  // A folder that leads back above itself is shown as a leaf.
  return entry && entry->is_directory() && !entry->is_loop();
}

Value QVFileTableDataSource::child_of_item(std::int64_t index, const Value& item) const {
  if (item.is_nil()) {
    // An index outside the list answers nil: with three roots, 0 to 2 give an entry, while 3 and
    // -1 do not.
    if (index < 0 || static_cast<std::size_t>(index) >= data_->size()) return Value();
    return (*data_)[static_cast<std::size_t>(index)];
  }
  auto* entry = get_file_by_item(item).object_as<QVFileDataObject>();
  return entry ? entry->child(index) : Value();
}

Value QVFileTableDataSource::object_value_for_table_column(const std::string& column_identifier,
                                                           const Value& item) const {
  const Value entry = get_file_by_item(item);
  if (column_identifier == name_column) return entry;
  auto* file = entry.object_as<QVFileDataObject>();
  return file ? file->value_for_key(column_identifier) : Value();
}

void QVFileTableDataSource::delete_file(const Value& entry) {
  std::erase_if(*data_, [&entry](const Value& root) { return root.is_identical(entry); });
  for (const Value& root : *data_) {
    auto* folder = root.object_as<QVFileDataObject>();
    // The loop does not stop at the first match, so an entry that sits below two roots is removed
    // from both.
    if (folder && folder->is_include(entry)) folder->delete_file(entry);
  }
  // Tested after each call, whether or not something was removed, so a call on an already empty
  // list posts too.
  if (data_->empty()) {
    NotificationCenter::default_center().post(file_table_cleared_notification,
                                              Value::borrowed(this));
  }
}

const ListRef& QVFileTableDataSource::clear_files() {
  data_->clear();
  return data_;
}

std::vector<QVFileTableDataSource::AddFailure> QVFileTableDataSource::add_root_files(
    const Value& elements) {
  if (!elements.is_list())
    throw TypeError("add_root_files takes a list, not " + brivane::inspect(elements));
  std::vector<AddFailure> failures;
  const ListRef list = elements.as_list();  // kept: the root list itself may be passed
  // Adding pushes onto data_, which would invalidate the iterators if data_ itself were being
  // walked. With the copy, passing a root list of two entries ends after two additions and leaves
  // four roots.
  const List snapshot = *list;
  for (const Value& element : snapshot) add_root(element, failures);
  return failures;
}

std::vector<QVFileTableDataSource::AddFailure> QVFileTableDataSource::add_root_files(
    const QList<QUrl>& urls) {
  std::vector<AddFailure> failures;
  for (const QUrl& url : urls) {
    const std::string text = url.toString().toStdString();
    if (!url.isLocalFile()) {
      failures.push_back({Value(text), "not a local file: " + text});
      std::cout << "Could not add " << text << ": not a local file" << std::endl;
      continue;
    }
    add_root(Value(url.toLocalFile().toStdString()), failures);
  }
  return failures;
}

void QVFileTableDataSource::add_root(const Value& element, std::vector<AddFailure>& failures) {
  try {
    // An existing entry goes in as the same object, which keeps identity comparison working;
    // anything else is handed to create. An exception that is not an Error ends the caller's loop,
    // and the elements added before it stay.
    add_file(element.object_as<QVFileDataObject>() ? element
                                                   : Value(QVFileDataObject::create(element)));
  } catch (const Error& error) {
    // One path that has gone must not keep the others out of the table.
    failures.push_back({element, error.what()});
    std::cout << "Could not add " << brivane::inspect(element) << ": " << one_line(error.what())
              << std::endl;
  }
}

void QVFileTableDataSource::add_file(const Value& entry) {
  if (!entry.object_as<QVFileDataObject>()) throw TypeError("");
  data_->push_back(entry);
}

bool QVFileTableDataSource::is_root(const Value& item) const {
  return std::any_of(data_->begin(), data_->end(),
                     [&item](const Value& root) { return root.is_identical(item); });
}

Value QVFileTableDataSource::get_file_by_item(const Value& item) const {
  if (!item.object_as<QVFileDataObject>()) return Value();
  if (is_root(item)) return item;
  for (const Value& root : *data_) {
    auto* folder = root.object_as<QVFileDataObject>();
    // The first root in list order that reports the item answers for it. The roots themselves were
    // compared before this, so a root item needs no search below.
    if (folder && folder->is_include(item)) return folder->file(item);
  }
  return Value();
}

}  // namespace brivane
