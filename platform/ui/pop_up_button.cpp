#include "platform/ui/pop_up_button.h"

#include <QComboBox>
#include <QStandardItemModel>

#include "platform/runtime/text_forms.h"
#include "platform/ui/qt_conversions.h"

namespace brivane {

const SelectorTable& PopUpButton::class_selectors() {
  static const SelectorTable table(
      &Control::class_selectors(),
      {{"selected_tag", brivane::action(&PopUpButton::selected_tag)},
       {"select_item_with_tag:",
        [](Object& self, const Value& tag) {
          auto n = integer_from(tag);
          return Value(n && static_cast<PopUpButton&>(self).select_item_with_tag(*n));
        }},
       {"title_of_selected_item", brivane::action(&PopUpButton::title_of_selected_item)},
       {"add_item_with_title:", [](Object& self, const Value& title) {
          static_cast<PopUpButton&>(self).add_item_with_title(brivane::to_s(title));
          return Value();
        }}});
  return table;
}

PopUpButton::PopUpButton(bool pulls_down) : pulls_down_(pulls_down) {
  auto* box = new QComboBox();
  box->setEditable(false);
  // activated comes only from the user, also when the selected item is chosen again.
  QObject::connect(box, &QComboBox::activated, [this](int) {
    handle_user_event("choice", [this] { user_did_change_value(); });
  });
  set_face(box);
}

PopUpButton::~PopUpButton() {
  discard_face();
}

QComboBox* PopUpButton::combo() const {
  return static_cast<QComboBox*>(face());
}

void PopUpButton::check_index(std::size_t index) const {
  if (index >= items_.size()) {
    throw Error("item index " + std::to_string(index) + " out of range for " + description(),
                Error::Kind::argument);
  }
}

void PopUpButton::add_item_with_title(const std::string& title) {
  insert_item_with_title(title, items_.size());
}

void PopUpButton::add_items_with_titles(const std::vector<std::string>& titles) {
  for (const auto& title : titles) add_item_with_title(title);
}

void PopUpButton::insert_item_with_title(const std::string& title, std::size_t index) {
  if (auto existing = index_of_item_with_title(title)) {
    remove_item_at_index(*existing);
    if (index > *existing) --index;
  }
  index = std::min(index, items_.size());
  Item item;
  item.title = title;
  items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(index), item);
  const QSignalBlocker blocker(combo());
  combo()->insertItem(static_cast<int>(index), to_qstring(title));
  if (combo()->currentIndex() < 0) combo()->setCurrentIndex(0);
  invalidate_intrinsic_content_size();
}

void PopUpButton::remove_item_at_index(std::size_t index) {
  check_index(index);
  items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(index));
  const QSignalBlocker blocker(combo());
  combo()->removeItem(static_cast<int>(index));
  invalidate_intrinsic_content_size();
}

void PopUpButton::remove_all_items() {
  items_.clear();
  const QSignalBlocker blocker(combo());
  combo()->clear();
  invalidate_intrinsic_content_size();
}

std::vector<std::string> PopUpButton::item_titles() const {
  std::vector<std::string> titles;
  for (const auto& item : items_) titles.push_back(item.title);
  return titles;
}

const std::string& PopUpButton::item_title_at_index(std::size_t index) const {
  check_index(index);
  return items_[index].title;
}

std::int64_t PopUpButton::item_tag_at_index(std::size_t index) const {
  check_index(index);
  return items_[index].tag;
}

void PopUpButton::set_item_tag(std::size_t index, std::int64_t tag) {
  check_index(index);
  items_[index].tag = tag;
}

void PopUpButton::set_item_action(std::size_t index, std::string action, Object* target) {
  check_index(index);
  items_[index].action = std::move(action);
  items_[index].target = target;
}

void PopUpButton::set_item_enabled(std::size_t index, bool enabled) {
  check_index(index);
  items_[index].enabled = enabled;
  apply_item_enabled(index);
}

void PopUpButton::apply_item_enabled(std::size_t index) {
  if (auto* model = qobject_cast<QStandardItemModel*>(combo()->model())) {
    if (QStandardItem* item = model->item(static_cast<int>(index))) {
      item->setEnabled(items_[index].enabled);
    }
  }
}

std::optional<std::size_t> PopUpButton::index_of_item_with_tag(std::int64_t tag) const {
  for (std::size_t i = 0; i < items_.size(); ++i) {
    if (items_[i].tag == tag) return i;
  }
  return std::nullopt;
}

std::optional<std::size_t> PopUpButton::index_of_item_with_title(const std::string& title) const {
  for (std::size_t i = 0; i < items_.size(); ++i) {
    if (items_[i].title == title) return i;
  }
  return std::nullopt;
}

std::optional<std::size_t> PopUpButton::index_of_selected_item() const {
  const int index = combo()->currentIndex();
  if (index < 0) return std::nullopt;
  return static_cast<std::size_t>(index);
}

void PopUpButton::select_item_at_index(std::optional<std::size_t> index) {
  const QSignalBlocker blocker(combo());
  combo()->setCurrentIndex(index && *index < items_.size() ? static_cast<int>(*index) : -1);
}

bool PopUpButton::select_item_with_tag(std::int64_t tag) {
  auto index = index_of_item_with_tag(tag);
  if (!index) return false;
  select_item_at_index(index);
  return true;
}

bool PopUpButton::select_item_with_title(const std::string& title) {
  auto index = index_of_item_with_title(title);
  if (!index) return false;
  select_item_at_index(index);
  return true;
}

std::int64_t PopUpButton::selected_tag() const {
  auto index = index_of_selected_item();
  return index ? items_[*index].tag : -1;
}

std::string PopUpButton::title_of_selected_item() const {
  auto index = index_of_selected_item();
  return index ? items_[*index].title : std::string();
}

Value PopUpButton::object_value() const {
  auto index = index_of_selected_item();
  return index ? Value(items_[*index].tag) : Value();
}

void PopUpButton::set_object_value(const Value& value) {
  if (value.is_nil()) return select_item_at_index(std::nullopt);
  // A value that is no tag leaves the selection as it is.
  if (auto tag = integer_from(value)) select_item_with_tag(*tag);
}

void PopUpButton::user_did_change_value() {
  push_binding_value(binding_name::value);
  auto index = index_of_selected_item();
  if (index && !items_[*index].action.empty()) {
    send_action(items_[*index].action, items_[*index].target);
  } else {
    send_action();
  }
}

}  // namespace brivane
