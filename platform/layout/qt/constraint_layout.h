#pragma once
// ConstraintLayout: the QLayout of a container widget whose subviews are placed by constraints.
//
// Each child widget stands for the LayoutItem registered for it (set_layout_item), or for itself
// when it is a LayoutItem. The constraints installed on the container's item, and those a child's
// item holds about itself, are solved whenever Qt gives the container its geometry; children that
// no constraint names keep theirs. The minimum size is the smallest a window could be dragged to:
// every constraint that outranks the drag (compression resistance among them) still holds. The size
// hint also honours the children's intrinsic sizes.

#include <QLayout>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "platform/layout/container_layout_solver.h"
#include "platform/layout/layout_item.h"

namespace brivane {

class ConstraintLayout : public QLayout {
  Q_OBJECT

 public:
  // Installs itself as the container's layout.
  explicit ConstraintLayout(QWidget* container);
  ~ConstraintLayout() override;

  // The item the container stands for: the one registered for it (looked up each time, so a view
  // may register itself later), or a WidgetLayoutItem made for it.
  LayoutItem& container_item() const;

  // The item a widget stands for: the registered one, else the widget itself when it is a
  // LayoutItem; nullptr otherwise.
  static LayoutItem* layout_item(const QWidget* widget);
  // Registers the item a widget stands for; nullptr removes the registration. An item must remove
  // its registration before it is destroyed.
  static void set_layout_item(const QWidget* widget, LayoutItem* item);

  void addItem(QLayoutItem* item) override;
  QLayoutItem* itemAt(int index) const override;
  QLayoutItem* takeAt(int index) override;
  int count() const override;
  QSize sizeHint() const override;
  QSize minimumSize() const override;
  // The smallest size the required constraints allow; below it the subviews would overlap or leave
  // the container. A container nested in another one cannot be made smaller.
  QSize required_minimum_size() const;
  void setGeometry(const QRect& rect) override;
  void invalidate() override;

 private:
  std::vector<std::pair<LayoutItem*, QWidget*>> subviews() const;
  std::vector<LayoutItem*> subview_items() const;
  bool is_right_to_left() const;
  QSize solved_size(ContainerLayoutSolver::Sizing sizing) const;

  QList<QLayoutItem*> items_;
  // Shared so a re-entrant invalidate() during placement cannot destroy the solver in use.
  std::shared_ptr<ContainerLayoutSolver> fit_;
  mutable std::optional<QSize> minimum_;
  mutable std::optional<QSize> required_minimum_;
  mutable std::optional<QSize> preferred_;
};

}  // namespace brivane
