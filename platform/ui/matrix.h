#pragma once
// Matrix: a grid of button cells (radio buttons, checkboxes or push buttons), each with a title,
// a tag, a state and optionally its own action and target. In radio mode exactly one cell is on
// once one is selected; in list mode each cell is on or off by itself.
//
// Value: in radio mode the selected cell's tag (nil when none); in list mode the list of the
// tags of the cells that are on, in cell order. A click sets the states, writes the bound value
// back, then sends the cell's own action when it has one, else the matrix's action. Changes
// from the program send nothing.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/button.h"
#include "platform/ui/control.h"

class QAbstractButton;

namespace brivane {

class Matrix : public Control {
  BRIVANE_OBJECT(Matrix)
 public:
  enum class Mode { radio = 0, list = 2 };

  // rows x columns cells of the cell type, titles empty, tags 0.
  Matrix(Mode mode = Mode::radio, ButtonType cell_type = ButtonType::radio, std::size_t rows = 0,
         std::size_t columns = 1);
  ~Matrix() override;

  Mode mode() const { return mode_; }
  void set_mode(Mode mode);
  ButtonType cell_type() const { return cell_type_; }
  void set_cell_type(ButtonType type);

  // ---- Cells (numbered row by row from 0) ----
  std::size_t number_of_rows() const { return rows_; }
  std::size_t number_of_columns() const { return columns_; }
  std::size_t number_of_cells() const { return cells_.size(); }
  std::size_t cell_index(std::size_t row, std::size_t column) const;
  // New cells, all empty and off.
  void renew_rows(std::size_t rows, std::size_t columns);
  // Appends a row of one cell per column, all titled and tagged alike; answers the first new
  // cell's index.
  std::size_t add_row(const std::string& title = "", std::int64_t tag = 0);

  const std::string& cell_title(std::size_t index) const;
  void set_cell_title(std::size_t index, std::string title);
  std::int64_t cell_tag(std::size_t index) const;
  void set_cell_tag(std::size_t index, std::int64_t tag);
  int cell_state(std::size_t index) const;
  // Sets one cell's state; in radio mode turning a cell on turns the others off.
  void set_cell_state(std::size_t index, int state);
  bool is_cell_enabled(std::size_t index) const;
  void set_cell_enabled(std::size_t index, bool enabled);
  void set_cell_action(std::size_t index, std::string action, Object* target);

  // ---- Selection (never sends) ----
  // Turns on the first cell with the tag (in radio mode, the others off); false when no cell
  // has it (states unchanged).
  bool select_cell_with_tag(std::int64_t tag);
  void select_cell_at_index(std::size_t index);
  void deselect_all_cells();
  // Radio mode: the cell that is on; list mode: the first cell that is on.
  std::optional<std::size_t> selected_cell() const;
  std::int64_t selected_tag() const;  // -1 when none
  std::vector<std::int64_t> selected_tags() const;
  // The cell the user clicked last.
  std::optional<std::size_t> clicked_cell() const { return clicked_; }

  Value object_value() const override;
  // Radio mode: selects by tag (a value that is no tag changes nothing). List mode: a list of
  // tags turns exactly those cells on; a single tag counts as a list of one.
  void set_object_value(const Value& value) override;

 protected:
  void user_did_change_value() override;

 private:
  struct Cell {
    std::string title;
    std::int64_t tag = 0;
    int state = Button::state_off;
    bool enabled = true;
    std::string action;
    Object* target = nullptr;
  };
  void check_index(std::size_t index) const;
  void rebuild_face();
  void apply_cell(std::size_t index);
  void cell_clicked(std::size_t index);

  Mode mode_;
  ButtonType cell_type_;
  std::size_t rows_ = 0;
  std::size_t columns_ = 1;
  std::vector<Cell> cells_;
  std::vector<QAbstractButton*> buttons_;
  std::optional<std::size_t> clicked_;
};

}  // namespace brivane
