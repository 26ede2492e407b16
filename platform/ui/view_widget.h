#pragma once
// ViewWidget: the container widget of a View. It hands Qt's paint, resize, mouse and drop
// events to its view, each through the event-entry guard, and sizes the view's face.

#include <QWidget>

namespace brivane {

class View;

class ViewWidget : public QWidget {
 public:
  explicit ViewWidget(View* owner);

  View* owner() const { return owner_; }
  // The view is going away: no further event reaches it.
  void forget_owner() { owner_ = nullptr; }

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dragLeaveEvent(QDragLeaveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  View* owner_;
};

}  // namespace brivane
