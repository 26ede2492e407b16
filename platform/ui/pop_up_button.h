#pragma once
// PopUpButton: a button whose menu offers a list of items, one of them selected. Each item has a
// title and a tag, and may carry its own action and target. Its value is the selected item's
// tag.
//
// When the user chooses an item (even the one already selected), the bound value is written
// back, then the item's own action is sent when it has one, else the pop-up's action. Selecting
// from the program sends nothing.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/control.h"

class QComboBox;

namespace brivane {

class PopUpButton : public Control {
  BRIVANE_OBJECT(PopUpButton)
 public:
  explicit PopUpButton(bool pulls_down = false);
  ~PopUpButton() override;

  // Kept for the layers above: the button always shows the selected item, as a pop-up list.
  bool pulls_down() const { return pulls_down_; }
  void set_pulls_down(bool flag) { pulls_down_ = flag; }

  // ---- Items ----
  // Adds an item at the end; an item of the same title is removed first. The first item added
  // to an empty button is selected.
  void add_item_with_title(const std::string& title);
  void add_items_with_titles(const std::vector<std::string>& titles);
  void insert_item_with_title(const std::string& title, std::size_t index);
  void remove_item_at_index(std::size_t index);
  void remove_all_items();
  std::size_t number_of_items() const { return items_.size(); }
  std::vector<std::string> item_titles() const;
  const std::string& item_title_at_index(std::size_t index) const;
  std::int64_t item_tag_at_index(std::size_t index) const;
  void set_item_tag(std::size_t index, std::int64_t tag);
  // An item's own action and target (an empty action: the pop-up's action is sent).
  void set_item_action(std::size_t index, std::string action, Object* target);
  void set_item_enabled(std::size_t index, bool enabled);
  std::optional<std::size_t> index_of_item_with_tag(std::int64_t tag) const;
  std::optional<std::size_t> index_of_item_with_title(const std::string& title) const;

  // ---- Selection (never sends) ----
  std::optional<std::size_t> index_of_selected_item() const;
  // Selects the item; std::nullopt or an index past the end selects nothing.
  void select_item_at_index(std::optional<std::size_t> index);
  // Selects the first item with the tag; answers false (selection unchanged) when none has it.
  bool select_item_with_tag(std::int64_t tag);
  bool select_item_with_title(const std::string& title);
  // The selected item's tag; -1 when nothing is selected.
  std::int64_t selected_tag() const;
  std::string title_of_selected_item() const;

  // The selected item's tag (nil when nothing is selected); setting selects by tag.
  Value object_value() const override;
  void set_object_value(const Value& value) override;
  std::string string_value() const override { return title_of_selected_item(); }

 protected:
  void user_did_change_value() override;

 private:
  struct Item {
    std::string title;
    std::int64_t tag = 0;
    std::string action;
    Object* target = nullptr;
    bool enabled = true;
  };
  QComboBox* combo() const;
  void check_index(std::size_t index) const;
  void apply_item_enabled(std::size_t index);

  bool pulls_down_;
  std::vector<Item> items_;
};

}  // namespace brivane
