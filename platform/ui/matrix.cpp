/*
 * Keeps a grid of cells as plain records and mirrors each one into a Qt button at the same index.
 * The records lead: setters for what shows change a record and copy it to its button through
 * apply_cell, while a new cell count or cell type deletes the buttons and builds them again from
 * the records. A user's click goes the other way, from the button through cell_clicked into the
 * record, then on to the binding and the action. An index must have its entry in both cells_ and
 * buttons_ before apply_cell is called for it.
 */
#include "platform/ui/matrix.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QWidget>

#include "platform/runtime/text_forms.h"
#include "platform/ui/qt_conversions.h"

namespace brivane {

const SelectorTable& Matrix::class_selectors() {
  static const SelectorTable table(
      &Control::class_selectors(),
      {{"selected_tag", brivane::action(&Matrix::selected_tag)},
       {"select_cell_with_tag:", [](Object& self, const Value& tag) {
          // A value that gives no integer answers false and leaves the states alone.
          auto n = integer_from(tag);
          return Value(n && static_cast<Matrix&>(self).select_cell_with_tag(*n));
        }}});
  return table;
}

Matrix::Matrix(Mode mode, ButtonType cell_type, std::size_t rows, std::size_t columns)
    : mode_(mode), cell_type_(cell_type) {
  // The face must exist before renew_rows, because rebuild_face puts the grid layout on it.
  set_face(new QWidget());
  renew_rows(rows, columns);
}

Matrix::~Matrix() {
  discard_face();
}

// Going to radio mode turns off every cell after the first one that is on: states on, off, on
// become on, off, off. Going to list mode leaves the states as they are.
void Matrix::set_mode(Mode mode) {
  mode_ = mode;
  if (mode_ == Mode::radio) {
    // Keep the first cell that is on.
    bool seen = false;
    for (auto& cell : cells_) {
      if (cell.state != Button::state_off) {
        if (seen) cell.state = Button::state_off;
        seen = true;
      }
    }
    for (std::size_t i = 0; i < cells_.size(); ++i) apply_cell(i);
  }
}

void Matrix::set_cell_type(ButtonType type) {
  cell_type_ = type;
  rebuild_face();
}

std::size_t Matrix::cell_index(std::size_t row, std::size_t column) const {
  // The column is checked by itself because the product would hide a wrong one: with 3 columns,
  // row 0, column 3 would come out as 3, which is row 1, column 0.
  if (row >= rows_ || column >= columns_) {
    throw Error("cell " + std::to_string(row) + ", " + std::to_string(column) +
                    " out of range for " + description(),
                Error::Kind::argument);
  }
  return row * columns_ + column;
}

void Matrix::renew_rows(std::size_t rows, std::size_t columns) {
  rows_ = rows;
  // At least one column, since rebuild_face divides by columns_.
  columns_ = std::max<std::size_t>(columns, 1);
  cells_.assign(rows_ * columns_, Cell{});
  // The old index would otherwise point at an unrelated new cell.
  clicked_.reset();
  rebuild_face();
}

std::size_t Matrix::add_row(const std::string& title, std::int64_t tag) {
  // New cells go at the end, so existing indexes and clicked_ stay valid. With 2 columns and 4
  // cells, the new row gets indexes 4 and 5 and the answer is 4.
  const std::size_t first = cells_.size();
  for (std::size_t c = 0; c < columns_; ++c) {
    Cell cell;
    cell.title = title;
    cell.tag = tag;
    cells_.push_back(cell);
  }
  ++rows_;
  rebuild_face();
  return first;
}

void Matrix::check_index(std::size_t index) const {
  if (index >= cells_.size()) {
    throw Error("cell index " + std::to_string(index) + " out of range for " + description(),
                Error::Kind::argument);
  }
}

void Matrix::rebuild_face() {
  QWidget* grid_widget = face();
  // A widget takes a new layout only once its old one is gone. Deleting the layout leaves the
  // buttons alive, so they are deleted separately.
  delete grid_widget->layout();
  for (QAbstractButton* b : buttons_) delete b;
  buttons_.clear();
  auto* grid = new QGridLayout(grid_widget);
  grid->setContentsMargins(0, 0, 0, 0);
  for (std::size_t i = 0; i < cells_.size(); ++i) {
    QAbstractButton* button = nullptr;
    if (cell_type_ == ButtonType::checkbox) {
      button = new QCheckBox();
    } else if (cell_type_ == ButtonType::radio) {
      auto* radio = new QRadioButton();
      // Qt would otherwise turn sibling radio buttons off by itself, which would break list mode
      // and bypass the records. set_cell_state does the excluding instead.
      radio->setAutoExclusive(false);
      button = radio;
    } else {
      button = new QPushButton();
    }
    button->setCheckable(true);
    // The captured index stays right because cells are never reordered and a rebuild makes new
    // buttons with new connections.
    QObject::connect(button, &QAbstractButton::clicked,
                     [this, i] { handle_user_event("click", [this, i] { cell_clicked(i); }); });
    grid->addWidget(button, static_cast<int>(i / columns_), static_cast<int>(i % columns_));
    buttons_.push_back(button);
    apply_cell(i);
  }
  grid_widget->updateGeometry();
  invalidate_intrinsic_content_size();
}

void Matrix::apply_cell(std::size_t index) {
  QAbstractButton* button = buttons_[index];
  const Cell& cell = cells_[index];
  // Copying a record to its button must not look like a change made in the button, so its signals
  // are held back meanwhile.
  const QSignalBlocker blocker(button);
  button->setText(to_qstring(cell.title));
  button->setChecked(cell.state != Button::state_off);
  button->setEnabled(cell.enabled);
}

const std::string& Matrix::cell_title(std::size_t index) const {
  check_index(index);
  return cells_[index].title;
}

void Matrix::set_cell_title(std::size_t index, std::string title) {
  check_index(index);
  cells_[index].title = std::move(title);
  apply_cell(index);
  invalidate_intrinsic_content_size();
}

std::int64_t Matrix::cell_tag(std::size_t index) const {
  check_index(index);
  return cells_[index].tag;
}

void Matrix::set_cell_tag(std::size_t index, std::int64_t tag) {
  check_index(index);
  cells_[index].tag = tag;
}

int Matrix::cell_state(std::size_t index) const {
  check_index(index);
  return cells_[index].state;
}

// Any state other than off is stored as on. In radio mode, turning the cell that is on off leaves
// no cell on.
void Matrix::set_cell_state(std::size_t index, int state) {
  check_index(index);
  if (mode_ == Mode::radio && state != Button::state_off) {
    for (std::size_t i = 0; i < cells_.size(); ++i) {
      if (i != index && cells_[i].state != Button::state_off) {
        cells_[i].state = Button::state_off;
        apply_cell(i);
      }
    }
  }
  cells_[index].state = state == Button::state_off ? Button::state_off : Button::state_on;
  apply_cell(index);
}

bool Matrix::is_cell_enabled(std::size_t index) const {
  check_index(index);
  return cells_[index].enabled;
}

void Matrix::set_cell_enabled(std::size_t index, bool enabled) {
  check_index(index);
  cells_[index].enabled = enabled;
  apply_cell(index);
}

void Matrix::set_cell_action(std::size_t index, std::string action, Object* target) {
  check_index(index);
  cells_[index].action = std::move(action);
  // The target is a plain pointer that the cell does not own. It is used only when the cell's
  // action is not empty.
  cells_[index].target = target;
}

bool Matrix::select_cell_with_tag(std::int64_t tag) {
  for (std::size_t i = 0; i < cells_.size(); ++i) {
    if (cells_[i].tag == tag) {
      set_cell_state(i, Button::state_on);
      return true;
    }
  }
  return false;
}

void Matrix::select_cell_at_index(std::size_t index) {
  set_cell_state(index, Button::state_on);
}

void Matrix::deselect_all_cells() {
  for (std::size_t i = 0; i < cells_.size(); ++i) {
    cells_[i].state = Button::state_off;
    apply_cell(i);
  }
}

std::optional<std::size_t> Matrix::selected_cell() const {
  for (std::size_t i = 0; i < cells_.size(); ++i) {
    if (cells_[i].state != Button::state_off) return i;
  }
  return std::nullopt;
}

std::int64_t Matrix::selected_tag() const {
  auto index = selected_cell();
  // A cell may itself be tagged -1; selected_cell tells that case from no selection.
  return index ? cells_[*index].tag : -1;
}

std::vector<std::int64_t> Matrix::selected_tags() const {
  std::vector<std::int64_t> tags;
  for (const auto& cell : cells_) {
    if (cell.state != Button::state_off) tags.push_back(cell.tag);
  }
  return tags;
}

Value Matrix::object_value() const {
  if (mode_ == Mode::radio) {
    auto index = selected_cell();
    return index ? Value(cells_[*index].tag) : Value();
  }
  std::vector<Value> tags;
  for (auto tag : selected_tags()) tags.emplace_back(tag);
  return make_list(std::move(tags));
}

void Matrix::set_object_value(const Value& value) {
  if (mode_ == Mode::radio) {
    if (value.is_nil()) return deselect_all_cells();
    if (auto tag = integer_from(value)) select_cell_with_tag(*tag);
    return;
  }
  std::vector<std::int64_t> tags;
  if (value.is_list()) {
    for (const Value& v : *value.as_list()) {
      if (auto tag = integer_from(v)) tags.push_back(*tag);
    }
  } else if (auto tag = integer_from(value)) {
    tags.push_back(*tag);
  }
  for (std::size_t i = 0; i < cells_.size(); ++i) {
    // Cells sharing a tag switch together: with tags 1, 2, 2 the value 2 turns on the last two and
    // turns off the first.
    const bool on = std::find(tags.begin(), tags.end(), cells_[i].tag) != tags.end();
    cells_[i].state = on ? Button::state_on : Button::state_off;
    apply_cell(i);
  }
}

// Qt has already flipped the button by now, so the new state is worked out from the record and
// written back over the button. Clicking a radio cell that is on therefore leaves it on.
void Matrix::cell_clicked(std::size_t index) {
  clicked_ = index;
  if (mode_ == Mode::radio) {
    set_cell_state(index, Button::state_on);
  } else {
    set_cell_state(index,
                   cells_[index].state == Button::state_off ? Button::state_on : Button::state_off);
  }
  user_did_change_value();
}

void Matrix::user_did_change_value() {
  // The binding is written before the action goes out, so the receiver finds the new value there.
  // The cell is looked up only after that, against the current number of cells.
  push_binding_value(binding_name::value);
  const Cell* cell = clicked_ && *clicked_ < cells_.size() ? &cells_[*clicked_] : nullptr;
  if (cell && !cell->action.empty())
    send_action(cell->action, cell->target);
  else
    send_action();
}

}  // namespace brivane
