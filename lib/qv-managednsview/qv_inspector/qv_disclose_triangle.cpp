/*
 * Paints and wires a small two-state button whose click travels up the view tree as a hide or show
 * request. The constructor runs configure, which sets the state, makes the button its own target
 * and swaps the push-button look for two painted icons. When the action fires, disclosure_clicked
 * turns the state into a flag and performs it on the superview by selector name, so the holder's
 * type does not matter here.
 */
#include "lib/qv-managednsview/qv_inspector/qv_disclose_triangle.h"

#include <QAbstractButton>
#include <QIcon>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QPixmap>

namespace brivane {

namespace {

constexpr int side = 9;

QPixmap triangle_pixmap(bool pointing_down, const QColor& color) {
  const qreal ratio = 2;  // sharp on high-density screens too
  QPixmap pixmap(static_cast<int>(side * ratio), static_cast<int>(side * ratio));
  // Has to be set before the painter opens: the pixmap holds 18 x 18 real pixels, and the ratio
  // lets the path below use 9 x 9 logical units.
  pixmap.setDevicePixelRatio(ratio);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  QPainterPath path;
  if (pointing_down) {
    path.moveTo(0.5, 2);
    path.lineTo(side - 0.5, 2);
    path.lineTo(side / 2.0, side - 1);
  } else {
    path.moveTo(2, 0.5);
    path.lineTo(side - 1, side / 2.0);
    path.lineTo(2, side - 0.5);
  }
  path.closeSubpath();
  painter.fillPath(path, color);
  return pixmap;
}

}  // namespace

const SelectorTable& QVDiscloseTriangle::class_selectors() {
  static const SelectorTable table(
      &Button::class_selectors(),
      {{action_name, brivane::action(&QVDiscloseTriangle::disclosure_clicked)},
       {"handle_notification:", brivane::action(&QVManagedNSView::handle_notification)},
       {"var_title", brivane::action(&QVVarTitleModule::var_title)}});
  return table;
}

QVDiscloseTriangle::QVDiscloseTriangle() : Button("", ButtonType::push_on_push_off) {
  configure();
}

void QVDiscloseTriangle::configure() {
  set_state(state_on);
  set_bezel_style(BezelStyle::disclosure);
  set_button_type(ButtonType::push_on_push_off);
  set_title("");
  set_target(this);
  set_action(action_name);
  apply_triangle_look();
}

void QVDiscloseTriangle::apply_triangle_look() {
  auto* button = qobject_cast<QAbstractButton*>(face());
  if (!button) return;
  const QColor color = button->palette().color(QPalette::ButtonText);
  QIcon icon;
  // Qt picks the pixmap by the button's checked state, so a state change needs no repaint code
  // here.
  icon.addPixmap(triangle_pixmap(false, color), QIcon::Normal, QIcon::Off);
  icon.addPixmap(triangle_pixmap(true, color), QIcon::Normal, QIcon::On);
  button->setIcon(icon);
  button->setIconSize(QSize(side, side));
  button->setStyleSheet("QPushButton { border: none; background: transparent; padding: 0; }");
}

Value QVDiscloseTriangle::disclosure_clicked(const Value&) {
  // The state has already flipped when the action arrives: a click on an open section turns the
  // triangle off, so hidden is true.
  const bool hidden = state() != state_on;
  View* holder = superview();
  if (!holder || !holder->responds_to("toggle_content:")) return Value();
  return holder->perform("toggle_content:", Value(hidden));
}

}  // namespace brivane
