/*
 * Keeps a Qt header in step with a table's visible columns, in both directions. update_columns
 * pushes titles and widths from the columns into the Face, while a drag in the Face comes back
 * through user_resized_section, which stores the width in the column and then refreshes the
 * header. Both directions raise the same Qt signal, so updating_ tells a refresh from a drag.
 */
#include "platform/ui/table_header_view.h"

#include <QHeaderView>
#include <QStandardItemModel>

#include <cmath>

#include "platform/runtime/text_forms.h"
#include "platform/ui/event_entry.h"
#include "platform/ui/outline_view.h"
#include "platform/ui/qt_conversions.h"
#include "platform/ui/table_column.h"

namespace brivane {

class TableHeaderView::Face : public QHeaderView {
 public:
  explicit Face(TableHeaderView* owner) : QHeaderView(Qt::Horizontal), owner_(owner) {
    setModel(&titles_);
    setSectionsMovable(false);
    setSectionsClickable(false);
    setHighlightSections(false);
    setStretchLastSection(false);
    // Qt applies no minimum of its own; the limit comes from TableColumn::set_width.
    setMinimumSectionSize(0);
    setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    connect(this, &QHeaderView::sectionResized, this, [this](int index, int, int width) {
      if (!owner_) return;
      TableHeaderView* view = owner_;
      run_event_entry("TableHeaderView resize column",
                      [&] { view->user_resized_section(index, width); });
    });
  }
  void forget_owner() { owner_ = nullptr; }
  QStandardItemModel& titles() { return titles_; }

 private:
  TableHeaderView* owner_;
  QStandardItemModel titles_;
};

const SelectorTable& TableHeaderView::class_selectors() {
  static const SelectorTable table(&View::class_selectors(), {});
  return table;
}

TableHeaderView::TableHeaderView() : View(Rect(0, 0, 0, default_height)) {
  set_face(new Face(this));
}

TableHeaderView::~TableHeaderView() {
  // The owner is forgotten before the face is deleted, so a resize signal during teardown finds no
  // owner and stops there.
  if (auto* face = static_cast<Face*>(this->face())) face->forget_owner();
  discard_face();
}

void TableHeaderView::set_table_view(OutlineView* table) {
  table_view_ = table;
  update_columns();
}

void TableHeaderView::update_columns() {
  auto* header = static_cast<Face*>(face());
  updating_ = true;
  // Clears the flag on every way out, also when a call below throws; left set, it would make later
  // drags do nothing.
  struct Reset {
    bool& flag;
    ~Reset() { flag = false; }
  } reset{updating_};
  QStandardItemModel& titles = header->titles();
  const auto columns = table_view_ ? table_view_->visible_columns() : std::vector<TableColumn*>{};
  if (titles.columnCount() != static_cast<int>(columns.size()))
    titles.setColumnCount(static_cast<int>(columns.size()));
  for (std::size_t i = 0; i < columns.size(); ++i) {
    const int section = static_cast<int>(i);
    const QString title = to_qstring(brivane::to_s(columns[i]->title()));
    if (titles.headerData(section, Qt::Horizontal).toString() != title)
      titles.setHeaderData(section, Qt::Horizontal, title);
    // Sections are whole pixels wide, so a shown width of 99.6 becomes 100.
    const int width = static_cast<int>(std::lround(table_view_->shown_width_of_column(i)));
    if (header->sectionSize(section) != width) header->resizeSection(section, width);
    header->setSectionResizeMode(section, table_view_->allows_column_resizing()
                                              ? QHeaderView::Interactive
                                              : QHeaderView::Fixed);
  }
}

void TableHeaderView::user_resized_section(int index, int width) {
  // resizeSection in update_columns raises the same signal as a drag; without this test a refresh
  // would write the rounded, shown widths back into the columns.
  if (updating_ || !table_view_) return;
  const auto columns = table_view_->visible_columns();
  // The section number is checked against a freshly fetched list, which may be shorter than the
  // one the header last showed.
  if (index < 0 || static_cast<std::size_t>(index) >= columns.size()) return;
  // The column keeps its minimum; update_columns (through the table) shows the width it took.
  columns[static_cast<std::size_t>(index)]->set_width(width);
  update_columns();
}

}  // namespace brivane
