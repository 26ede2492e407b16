#include "lib/qv-managednsview/view/qv_layout_bridge.h"

#include <QLayout>
#include <QWidget>

#include "platform/layout/layout_constraint.h"
#include "platform/layout/qt/constraint_layout.h"
#include "platform/layout/qt/widget_layout_item.h"

namespace brivane {

LayoutItem& QVLayoutBridge::item_of(QWidget* widget) {
  if (QWidget* parent = widget->parentWidget()) WidgetLayoutItem::of(parent);
  return *WidgetLayoutItem::of(widget);
}

LayoutItem& QVLayoutBridge::container_item_of(QWidget* widget) {
  LayoutItem& item = item_of(widget);
  if (!widget->layout()) new ConstraintLayout(widget);
  return item;
}

void QVLayoutBridge::prepare_part(QWidget* widget, const std::string& name,
                                  std::array<double, 2> hugging,
                                  std::array<double, 2> compression) {
  LayoutItem& item = item_of(widget);
  item.set_translates_autoresizing_mask_into_constraints(false);
  widget->setObjectName(QString::fromStdString(name));
  for (LayoutAxis axis : {LayoutAxis::horizontal, LayoutAxis::vertical}) {
    const auto i = static_cast<std::size_t>(axis);
    item.set_content_hugging_priority(hugging[i], axis);
    item.set_content_compression_resistance_priority(compression[i], axis);
  }
}

QWidget* QVLayoutBridge::widget_of(const LayoutItem* item) {
  auto* widget_item = dynamic_cast<const WidgetLayoutItem*>(item);
  return widget_item ? widget_item->widget() : nullptr;
}

bool QVLayoutBridge::is_ambiguous(QWidget* part) {
  QWidget* parent = part->parentWidget();
  if (!parent) return false;
  const LayoutItem* item = &item_of(part);
  bool placed[2] = {false, false};
  for (const auto& constraint : item_of(parent).constraints()) {
    const std::pair<LayoutItem*, LayoutAttribute> sides[] = {
        {constraint->first_item(), constraint->first_attribute()},
        {constraint->second_item(), constraint->second_attribute()}};
    for (const auto& [named, attribute] : sides) {
      if (named != item || attribute == LayoutAttribute::not_an_attribute) continue;
      if (!is_size_attribute(attribute)) placed[static_cast<int>(axis_of(attribute))] = true;
    }
  }
  return !(placed[0] && placed[1]);
}

void QVLayoutBridge::layout_now(QWidget* widget) {
  if (QLayout* layout = widget->layout()) {
    layout->invalidate();
    layout->setGeometry(widget->rect());
  }
  for (QObject* child : widget->children()) {
    if (auto* sub = qobject_cast<QWidget*>(child); sub && !sub->isWindow()) layout_now(sub);
  }
}

LayoutConstraintList QVLayoutBridge::constraints_of(QWidget* widget) {
  return item_of(widget).constraints();
}

void QVLayoutBridge::activate(const LayoutConstraintList& constraints) {
  LayoutConstraint::activate_constraints(constraints);
}

void QVLayoutBridge::deactivate(const LayoutConstraintList& constraints) {
  LayoutConstraint::deactivate_constraints(constraints);
}

void QVLayoutBridge::remove_all(QWidget* widget) {
  LayoutItem& item = item_of(widget);
  item.remove_constraints(LayoutConstraintList(item.constraints()));
}

bool QVLayoutBridge::is_active(const LayoutConstraint& constraint) {
  return constraint.is_active();
}

std::string QVLayoutBridge::dump_line(const LayoutConstraint& c,
                                      const std::function<std::string(QWidget*)>& name_of) {
  auto name = [&](const LayoutItem* item) {
    QWidget* widget = widget_of(item);
    return widget ? name_of(widget) : std::string();
  };
  return std::string(c.is_active() ? "active: " : "inacti: ") + name(c.first_item()) + "(" +
         std::to_string(static_cast<int>(c.first_attribute())) + ") " +
         std::to_string(static_cast<int>(c.relation())) + " " + name(c.second_item()) + "(" +
         std::to_string(static_cast<int>(c.second_attribute())) + ")";
}

void QVLayoutBridge::add_visual_format(
    QWidget* target, const std::string& format, std::uint32_t options,
    const std::function<std::optional<double>(const std::string&)>& metrics,
    const std::function<QWidget*(const std::string&)>& views) {
  LayoutItem& target_item = container_item_of(target);
  const LayoutViewLookup lookup = [&views](const std::string& name) -> LayoutItem* {
    QWidget* widget = views(name);
    return widget ? &item_of(widget) : nullptr;
  };
  target_item.add_constraints(
      LayoutConstraint::constraints_with_visual_format(format, options, metrics, lookup));
}

}  // namespace brivane
