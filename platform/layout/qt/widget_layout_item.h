#pragma once
// WidgetLayoutItem: a plain QWidget as a LayoutItem. Owned by its widget and registered for it, so
// constraints can name the widget and its ConstraintLayout finds it.

#include <QObject>
#include <QPointer>
#include <QWidget>

#include "platform/layout/layout_item.h"

namespace brivane {

class WidgetLayoutItem : public QObject, public LayoutItem {
  Q_OBJECT

 public:
  // The item the widget stands for: the registered one, the widget itself when it is a LayoutItem,
  // or a new WidgetLayoutItem.
  static LayoutItem* of(QWidget* widget);

  explicit WidgetLayoutItem(QWidget* widget);
  ~WidgetLayoutItem() override;

  QWidget* widget() const { return widget_; }

  // The widget's object name, else its class name.
  std::string layout_name() const override;
  LayoutItem* layout_superview() const override;
  // The widget's size hint, where it has one.
  LayoutSize intrinsic_content_size() const override;
  // The widget's explicit minimum and maximum size; a widget with a layout cannot be smaller than
  // that layout's minimum (a constraint layout's required minimum).
  LayoutSize minimum_layout_size() const override;
  LayoutSize maximum_layout_size() const override;
  LayoutRect layout_frame() const override;
  // Lays the widget's own subviews out again, and the widget among its siblings.
  void set_needs_layout() override;

 protected:
  // Leaving the superview takes the constraints that name the widget off the items that held them
  // outside the widget.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  const QWidget* key_;
  QPointer<QWidget> widget_;
};

}  // namespace brivane
