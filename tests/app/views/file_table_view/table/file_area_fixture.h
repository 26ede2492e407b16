#pragma once
// The file area as the first page shows it: a controller whose view fills a shown window, the
// notifications it and its table post (in order), the converter's settings listening, and
// real drops, clicks and keys sent through Qt's event system.

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QTest>
#include <QUrl>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/converter/converter_config.h"
#include "app/views/file_table_view/drag_icon_view.h"
#include "app/views/file_table_view/drag_target_view.h"
#include "app/views/file_table_view/file_table_view_controller.h"
#include "app/views/file_table_view/file_tree_fixture.h"
#include "app/views/file_table_view/qv_file_cell_view.h"
#include "app/views/file_table_view/qv_file_table_view.h"
#include "lib/qv-managednsview/view/qv_layout_bridge.h"
#include "platform/foundation/notification_center.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/window.h"

namespace brivane::testing {

struct Posted {
  std::string name;
  const Object* object;
};

class FileArea : public ::testing::Test {
 protected:
  FileArea() : window(Rect(0, 0, 640, 420), window_style::standard) {
    for (const char* name : {"config_changed", "files_dropped", "file_table_cleared"}) {
      tokens.push_back(NotificationCenter::default_center().add_observer(
          name, nullptr, [this](const Notification& n) {
            posted.push_back({n.name, n.object.object_as<Object>()});
          }));
    }
    auto content = window.content_view();
    area = controller.view();
    area->set_frame(Rect(0, 0, 640, 420));
    content->add_subview(area);
    window.make_key_and_order_front();
    settle();
  }

  // Lets Qt deliver what is pending and lays the area out at its size.
  void settle() {
    QApplication::processEvents();
    QVLayoutBridge::layout_now(area->widget());
    QApplication::processEvents();
  }

  std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (const auto& p : posted) out.push_back(p.name);
    return out;
  }

  // A drag of the URLs entering the widget and dropped on it; answers whether the drop was
  // taken. The drag is refused (not entered) when nothing in it is a local file.
  static bool drop_urls(QWidget* target, const QList<QUrl>& urls, bool* entered = nullptr) {
    QMimeData data;
    data.setUrls(urls);
    const QPoint at(target->width() / 2, target->height() / 2);
    QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton,
                          Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    if (entered) *entered = enter.isAccepted();
    QDropEvent drop(QPointF(at), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton,
                    Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    return drop.isAccepted();
  }
  static bool drop_paths(QWidget* target, const std::vector<std::string>& paths) {
    QList<QUrl> urls;
    for (const auto& p : paths) urls.push_back(QUrl::fromLocalFile(QString::fromStdString(p)));
    return drop_urls(target, urls);
  }

  QVFileTableView& table() { return *controller.file_table_view(); }
  bool shows_table() {
    return controller.ft_scroll_view()->superview() == area.get() &&
           controller.drag_view()->superview() == nullptr;
  }
  bool shows_drop_area() {
    return controller.drag_view()->superview() == area.get() &&
           controller.ft_scroll_view()->superview() == nullptr;
  }
  // The names the rows show, top to bottom, folders' entries indented by two blanks a level.
  std::vector<std::string> rows() {
    std::vector<std::string> out;
    for (std::int64_t r = 0; r < table().number_of_rows(); ++r) {
      auto* entry = table().item_at_row(r).object_as<QVFileDataObject>();
      out.push_back(std::string(2 * table().level_for_row(r), ' ') + entry->basename());
    }
    return out;
  }
  // A click in the middle of the row's name cell, or on its disclosure triangle.
  void click_row(std::int64_t row, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    const Rect cell = table().frame_of_cell(0, row);
    click_table_at(QPoint(static_cast<int>(cell.min_x() + 40), static_cast<int>(cell.mid_y())),
                   mods);
  }
  void click_disclosure(std::int64_t row) {
    const Rect cell = table().frame_of_cell(0, row);
    click_table_at(QPoint(static_cast<int>(cell.min_x() - 8), static_cast<int>(cell.mid_y())),
                   Qt::NoModifier);
  }
  void click_table_at(QPoint in_table, Qt::KeyboardModifiers mods) {
    table().scroll_row_to_visible(table().row_at_point(
        Point{static_cast<double>(in_table.x()), static_cast<double>(in_table.y())}));
    QWidget* w = table().widget();
    // The child under the point (a cell) gets the click first, as for a user.
    QWidget* child = w->childAt(in_table);
    QWidget* target = child ? child : w;
    QTest::mouseClick(target, Qt::LeftButton, mods, target->mapFrom(w, in_table));
    settle();
  }
  void key(Qt::Key k) {
    QTest::keyClick(table().widget(), k);
    settle();
  }

  Window window;
  ConverterConfig config;
  FileTableViewController controller;
  std::shared_ptr<View> area;
  std::vector<Posted> posted;
  std::vector<Token> tokens;
};

}  // namespace brivane::testing
