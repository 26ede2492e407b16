#include "app/views/file_table_view/qv_file_data_object.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unicode/regex.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cstring>
#include <iostream>
#include <limits>

#include "app/views/file_table_view/convertibility_oracle.h"
#include "app/views/file_table_view/diagnostic_text.h"
#include "app/views/file_table_view/file_command.h"
#include "app/views/file_table_view/qv_file_cell_view.h"
#include "platform/foundation/file_system.h"
#include "platform/runtime/ascii_case.h"
#include "platform/runtime/text_forms.h"
#include "platform/ui/text_field.h"

namespace brivane {
namespace {

constexpr std::array<const char*, 5> size_units = {"B", "KB", "MB", "GB", "TB"};
constexpr const char* alias_marker = "MacOS Alias file";

// Only a file that begins like an alias record can be one; the "file" command, which decides, is
// too slow to start for every document of a large tree.
bool may_be_alias(const std::string& path) {
  static constexpr char signature[16] = {'b', 'o', 'o', 'k', 0, 0, 0, 0,
                                         'm', 'a', 'r', 'k', 0, 0, 0, 0};
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return true;  // let the authoritative test decide
  char head[sizeof signature];
  const ssize_t n = ::read(fd, head, sizeof head);
  ::close(fd);
  if (n < 0) return errno != EISDIR;
  return n == sizeof head && std::memcmp(head, signature, sizeof head) == 0;
}
constexpr const char* name_column = "Filename";

std::string current_folder() {
  std::array<char, PATH_MAX> buffer{};
  if (::getcwd(buffer.data(), buffer.size())) return buffer.data();
  return "/";
}

std::string absolute_path(std::string text) {
  // "/" keeps its slash: without it the text would be relative and name the current folder.
  if (text.size() > 1 && text.ends_with('/')) text.pop_back();
  if (text.starts_with('/')) return fs::canonical_path(text);
  return fs::standardized_path(current_folder() + "/" + text);
}

void append_files(QVFileDataObject& node, List& out) {
  if (node.is_directory()) {
    const ListRef children = node.children();  // kept while the walk below it runs
    for (const Value& child : *children) {
      if (auto* c = child.object_as<QVFileDataObject>()) append_files(*c, out);
    }
  }
  out.push_back(node.shared_from_this());
}

Error wrong_path(const std::string& path) {
  return Error("\nwrong path '" + path + "' provided\n");
}

Value optional_object(const std::shared_ptr<QVFileDataObject>& node) {
  return node ? Value(node) : Value();
}

}  // namespace

const SelectorTable& QVFileDataObject::class_selectors() {
  using Self = QVFileDataObject;
  static const SelectorTable table(
      &Object::class_selectors(),
      {{"path", action(&Self::path)},
       {"parent",
        [](Object& o, const Value&) { return optional_object(dynamic_cast<Self&>(o).parent()); }},
       {"children", action(&Self::children)},
       {"to_a", action(&Self::to_a)},
       {"length", action(&Self::length)},
       {"child:",
        [](Object& o, const Value& i) { return dynamic_cast<Self&>(o).child(i.as_int()); }},
       {"is_directory", action(&Self::is_directory)},
       {"is_loop", action(&Self::is_loop)},
       {"is_include:", action(&Self::is_include)},
       {"file:", action(&Self::file)},
       {"delete_file:", action(&Self::delete_file)},
       {"files", action(&Self::files)},
       {"basename", action(&Self::basename)},
       {"dirname", action(&Self::dirname)},
       {"to_path", action(&Self::to_path)},
       {"inspect", action(&Self::inspect)},
       {"match:",
        [](Object& o, const Value& p) { return dynamic_cast<Self&>(o).match(p.as_text()); }},
       {"fileinfo",
        [](Object& o, const Value&) { return Value(dynamic_cast<Self&>(o).fileinfo()); }},
       {"application", action(&Self::application)},
       {"type", action(&Self::type)},
       {"to_s", action(&Self::to_s)},
       {"filename", action(&Self::filename)},
       {"size", action(&Self::size)},
       {"is_alias", action(&Self::is_alias)},
       {"is_convertible", action(&Self::is_convertible)},
       {"is_accepted_filetype", action(&Self::is_accepted_filetype)},
       {"cell_view:", [](Object& o, const Value& id) {
          return Value(dynamic_cast<Self&>(o).cell_view(brivane::to_s(id)));
        }}});
  return table;
}

QVFileDataObject::QVFileDataObject(Passkey, std::string path, std::uint64_t device,
                                   std::uint64_t inode)
    : path_(std::move(path)), device_(device), inode_(inode) {}

std::shared_ptr<QVFileDataObject> QVFileDataObject::create(const Value& path) {
  if (path.is_nil()) throw Error("nil path passed to QVFileDataObject");
  if (!path.is_text())
    throw TypeError("QVFileDataObject takes a path text, not " + brivane::inspect(path));
  return create(path.as_text());
}

std::shared_ptr<QVFileDataObject> QVFileDataObject::create(const std::string& text) {
  std::string path = absolute_path(text);
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) throw wrong_path(path);
  return std::make_shared<QVFileDataObject>(Passkey{}, std::move(path), st.st_dev, st.st_ino);
}

// The tree.

const ListRef& QVFileDataObject::children() {
  if (!children_) {
    children_ = dir_contents(std::numeric_limits<std::size_t>::max(), listing_error_);
    for (const Value& child : *children_)
      child.object_as<QVFileDataObject>()->is_held_by_parent_ = true;
  }
  return children_;
}

ListRef QVFileDataObject::peek_children(std::size_t at_most) {
  if (children_) return children_;
  std::string error;  // the folder's own listing will say it
  return dir_contents(at_most, error);
}

ListRef QVFileDataObject::dir_contents(std::size_t at_most, std::string& error) {
  auto entries = make_list();
  if (is_loop_ || !is_directory()) return entries;
  const std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(path_.c_str()), ::closedir);
  if (!dir) {  // unreadable: counts as empty, and says why
    error = std::strerror(errno);
    return entries;
  }
  // What stands at the path now is what the entries are checked against: a plain file met in a
  // listing has no identity yet, and any entry may have been replaced by a folder since.
  struct stat st;
  if (::stat(path_.c_str(), &st) == 0) {
    device_ = st.st_dev;
    inode_ = st.st_ino;
  }
  // An entry that is no link has its folder's resolved path plus its name: resolving the folder
  // once spares a walk of every path component for each entry of a large folder.
  const std::string resolved = fs::canonical_path(path_);
  const std::string resolved_prefix = resolved == "/" ? "/" : resolved + "/";
  const std::string prefix = path_ == "/" ? "/" : path_ + "/";
  const auto self = shared_from_this();
  while (entries->size() < at_most) {
    const dirent* entry = ::readdir(dir.get());
    if (!entry) break;
    if (entry->d_name[0] == '.') continue;
    std::shared_ptr<QVFileDataObject> node;
    try {
      node = listed_entry(prefix, resolved_prefix, *entry);
    } catch (const Error& error) {
      // One entry that has gone (a dangling link, a file removed meanwhile) must not hide the rest.
      std::cout << "Skipped '" << prefix << entry->d_name << "' while listing '" << path_
                << "': " << one_line(error.what()) << std::endl;
      continue;
    }
    node->parent_ = self;
    node->is_loop_ = node->inode_ != 0 && is_on_branch(node->device_, node->inode_);
    entries->push_back(std::move(node));
  }
  return entries;
}

std::shared_ptr<QVFileDataObject> QVFileDataObject::listed_entry(const std::string& prefix,
                                                                 const std::string& resolved_prefix,
                                                                 const dirent& entry) {
  // A plain file is never a folder above anything, so it needs no identity for the loop test
  // (inode 0: none yet) and costs no call at all.
  if (entry.d_type == DT_REG)
    return std::make_shared<QVFileDataObject>(Passkey{}, resolved_prefix + entry.d_name, 0, 0);
  struct stat st;
  if (entry.d_type != DT_LNK) {
    std::string path = resolved_prefix + entry.d_name;
    if (::lstat(path.c_str(), &st) != 0) throw wrong_path(path);
    if (!S_ISLNK(st.st_mode))
      return std::make_shared<QVFileDataObject>(Passkey{}, std::move(path), st.st_dev, st.st_ino);
  }
  return create(prefix + entry.d_name);
}

bool QVFileDataObject::is_on_branch(std::uint64_t device, std::uint64_t inode) const {
  if (device == device_ && inode == inode_) return true;
  for (auto up = parent(); up; up = up->parent()) {
    if (device == up->device_ && inode == up->inode_) return true;
  }
  return false;
}

Value QVFileDataObject::child(std::int64_t index) {
  const ListRef& list = children();
  if (index < 0 || static_cast<std::size_t>(index) >= list->size()) return Value();
  return (*list)[static_cast<std::size_t>(index)];
}

std::int64_t QVFileDataObject::length() {
  return static_cast<std::int64_t>(children()->size());
}

bool QVFileDataObject::is_directory() const {
  return fs::is_directory(path_) && !fs::is_package(path_);
}

bool QVFileDataObject::is_include(const Value& node) const {
  // Walk up from the node: each step must still be held by its folder, so a deleted entry (which
  // keeps its parent link) is found no more.
  auto current = node.shared_as<QVFileDataObject>();
  if (!current) return false;
  while (auto up = current->parent()) {
    if (!current->is_held_by_parent_) return false;
    if (up.get() == this) return true;
    current = std::move(up);
  }
  return false;
}

Value QVFileDataObject::file(const Value& node) const {
  return is_include(node) ? node : Value();
}

void QVFileDataObject::delete_file(const Value& node) {
  if (!is_include(node)) return;
  const auto target = node.shared_as<QVFileDataObject>();
  const auto folder = target->parent();
  std::erase_if(*folder->children_, [&target](const Value& v) {
    return v.object_as<QVFileDataObject>() == target.get();
  });
  target->is_held_by_parent_ = false;
}

ListRef QVFileDataObject::files() {
  auto out = make_list();
  append_files(*this, *out);
  return out;
}

// Path forms.

std::string QVFileDataObject::basename() const {
  return fs::basename(path_);
}

std::string QVFileDataObject::dirname() const {
  return fs::dirname(path_);
}

QUrl QVFileDataObject::to_url() const {
  return QUrl::fromLocalFile(QString::fromStdString(path_));
}

Value QVFileDataObject::match(const std::string& pattern) const {
  UErrorCode status = U_ZERO_ERROR;
  const icu::UnicodeString text = icu::UnicodeString::fromUTF8(path_);
  icu::RegexMatcher matcher(icu::UnicodeString::fromUTF8(pattern), text, 0, status);
  if (U_FAILURE(status))
    throw Error("invalid regular expression: " + pattern, Error::Kind::argument);
  if (!matcher.find(status)) return Value();
  auto groups = make_list();
  for (int g = 0; g <= matcher.groupCount(); ++g) {
    if (matcher.start(g, status) < 0) {
      groups->emplace_back();
      continue;
    }
    std::string part;
    matcher.group(g, status).toUTF8String(part);
    groups->push_back(part);
  }
  return groups;
}

// Attributes.

RecordRef QVFileDataObject::fileinfo(const std::string& path) {
  const std::string word = fs::file_type_word(path);
  // The desktop names no application for a path here; the slot stays for callers that read it.
  return make_record(
      {{"file_type"_sym, word.empty() ? Value() : Value(word)}, {"app_name"_sym, Value()}});
}

RecordRef QVFileDataObject::fileinfo() const {
  if (!fileinfo_) fileinfo_ = fileinfo(path_);
  return fileinfo_;
}

Value QVFileDataObject::application() const {
  return fileinfo()->get("app_name"_sym);
}

std::string QVFileDataObject::type() const {
  if (is_directory()) return loc_str("Folder");
  return fileinfo()->get("file_type"_sym).text_or("");
}

std::string QVFileDataObject::to_s() const {
  std::string name = basename();
  const std::string word = type();
  if (word.empty()) return name;
  const std::string ending = "." + word;
  if (name.size() > ending.size() && name.ends_with(ending))
    name.resize(name.size() - ending.size());
  return name;
}

std::string QVFileDataObject::size() const {
  struct stat st;
  if (::stat(path_.c_str(), &st) != 0) return "";  // shown in a table cell: a gone file is blank
  return to_human(static_cast<std::uint64_t>(st.st_size));
}

std::string QVFileDataObject::to_human(std::uint64_t bytes) {
  // The unit is chosen in integers so that exact powers of 1024 never fall to the unit below.
  std::size_t exponent = 0;
  std::uint64_t unit = 1;
  while (exponent + 1 < size_units.size() && bytes / unit >= 1024) {
    unit *= 1024;
    ++exponent;
  }
  const double value = static_cast<double>(bytes) / static_cast<double>(unit);
  // to_chars rounds like printf's "%.3f" in the C locale: the point is "." in every language.
  std::array<char, 64> buffer{};
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                    std::chars_format::fixed, 3);
  std::string text(buffer.data(), result.ptr);
  while (text.ends_with('0')) text.pop_back();  // only fraction zeros: three decimals follow "."
  if (text.ends_with('.')) text.pop_back();
  return text + " " + size_units[exponent];
}

bool QVFileDataObject::is_alias() const {
  return may_be_alias(path_) && describe_file(path_).find(alias_marker) != std::string::npos;
}

bool QVFileDataObject::is_convertible() const {
  ConvertibilityOracle* oracle = ConvertibilityOracle::installed();
  if (!oracle)
    throw Error("no converter is installed to tell whether " + path_ + " is convertible");
  return oracle->is_convertible_file(path_);
}

bool QVFileDataObject::is_accepted_filetype() const {
  return is_convertible() || type() == loc_str("Folder");
}

Value QVFileDataObject::value_for_key(const std::string& key) {
  return Object::value_for_key(ascii_lower(key));
}

// Row views.

std::shared_ptr<View> QVFileDataObject::cell_view(const std::string& identifier) {
  if (identifier == name_column) return file_cell_view();
  if (auto found = cell_views_.find(identifier); found != cell_views_.end()) return found->second;
  auto field = std::make_shared<TextField>();
  field->set_bezeled(false);
  field->set_editable(false);
  field->set_draws_background(false);
  field->set_string_value(brivane::to_s(value_for_key(identifier)));
  cell_views_.emplace(identifier, field);
  return field;
}

const std::shared_ptr<QVFileCellView>& QVFileDataObject::file_cell_view() {
  if (!file_cell_view_) {
    auto cell = QVFileCellView::init_with_item(Value(shared_from_this()));
    cell->set_tool_tip(Value(path_));
    file_cell_view_ = std::move(cell);
  }
  return file_cell_view_;
}

}  // namespace brivane
