#include "app/views/file_table_view/drag_target_view.h"

#include <QEvent>
#include <QKeyEvent>
#include <QWidget>

#include "app/views/file_table_view/drag_icon_view.h"
#include "lib/qv-managednsview/module/qv_managed_nsview.h"
#include "platform/foundation/bundle.h"
#include "platform/ui/application.h"
#include "platform/ui/color.h"
#include "platform/ui/event_entry.h"
#include "platform/ui/font.h"
#include "platform/ui/graphics_context.h"
#include "platform/ui/text_field.h"

namespace brivane {

namespace {

// The empty area is the page's keyboard stop: Return or Space opens the file chooser, as the
// File menu's Open does, and the focus ring shows where the keyboard is.
class OpenKeyFilter : public QObject {
 public:
  OpenKeyFilter(DragTargetView* owner, QObject* parent) : QObject(parent), owner_(owner) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
      static_cast<QWidget*>(watched)->update();
    } else if (event->type() == QEvent::KeyPress) {
      const int key = static_cast<QKeyEvent*>(event)->key();
      if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) {
        DragTargetView* owner = owner_;
        run_event_entry("DragTargetView open", [owner] {
          Application::shared().send_action("open_document:", nullptr, owner);
        });
        return true;
      }
    }
    return false;
  }

 private:
  DragTargetView* owner_;
};

}  // namespace

const SelectorTable& DragTargetView::class_selectors() {
  static const SelectorTable table(
      &View::class_selectors(),
      {{"configure_views", action(&DragTargetView::configure_views)},
       {"draw_border", action(&DragTargetView::is_draw_border)},
       {"set_draw_border:", [](Object& o, const Value& flag) {
          static_cast<DragTargetView&>(o).set_draw_border(is_truthy(flag));
          return Value();
        }}});
  return table;
}

DragTargetView::DragTargetView(const Rect& frame) : FileDropView(frame) {}

void DragTargetView::set_draw_border(bool flag) {
  draw_border_ = flag;
  set_needs_display();
}

RecordRef DragTargetView::drag_text_label_config() const {
  return make_record({{Symbol("ui_title"), loc_str("Drag files here!")},
                      {Symbol("var_title"), "label"},
                      {Symbol("viewtype"), "label"},
                      {Symbol("font"), Value(Font::label_font(16))},
                      {Symbol("text_color"), Value(Color::disabled_control_text())},
                      {Symbol("drawsbackground"), true}});
}

void DragTargetView::configure_views() {
  QVManagedNSView* managed = QVManagedNSView::managed(*this);
  if (!managed) throw Error("DragTargetView: configure_views before make_managed_nsview");
  setup_dnd();
  managed->create_contained_subviews(Value(make_list({Value(drag_text_label_config())})));
  managed->add_contained_subview(brivane_drag_icon(), Value("brivane_drag_icon"));

  if (auto label = std::dynamic_pointer_cast<TextField>(managed->get_view(Value("label")))) {
    label->set_draws_background(true);
    label->set_background_color(Color::rgb(0, 0, 1));
    label->set_needs_display();
  }
  managed->add_constraints(Value("H:|-[label]-|"));
  managed->add_constraints(Value("H:|-(24)-[brivane_drag_icon(148)]-(>=24)-|"));
  managed->add_constraints(Value("V:|-(48)-[label]-(>=24)-[brivane_drag_icon(148)]-(0)-|"));
  if (auto label = std::dynamic_pointer_cast<Control>(managed->get_view(Value("label"))))
    label->set_alignment(TextAlignment::center);
  // A screen reader meets the area and its picture by what they invite the user to do.
  set_accessibility_label(Value(loc_str("Drag files here!")));
  brivane_drag_icon()->set_accessibility_label(Value(loc_str("Drag files here!")));
  widget()->setAccessibleDescription(QString::fromStdString(loc_str("drop_area_open_hint")));
  widget()->setFocusPolicy(Qt::StrongFocus);
  widget()->installEventFilter(new OpenKeyFilter(this, widget()));
}

const std::shared_ptr<DragIconView>& DragTargetView::brivane_drag_icon() {
  if (!icon_) {
    icon_ = std::make_shared<DragIconView>();
    icon_->set_image(brivane_drag_icon_img());
    icon_->set_file_table_view_controller(file_table_view_controller());
  }
  return icon_;
}

const std::shared_ptr<Image>& DragTargetView::brivane_drag_icon_img() {
  if (!icon_image_loaded_) {
    icon_image_loaded_ = true;
    const std::string path = Bundle::main().path_for_resource("images/brivane_drag_icon@2x", "png");
    if (!path.empty()) icon_image_ = Image::from_file(path);
  }
  return icon_image_;
}

void DragTargetView::draw(GraphicsContext& context, const Rect& dirty) {
  context.set_fill_color(*Color::control_background());
  context.fill_rect(dirty);
  // The border follows the edges, not whatever part is being repainted.
  if (draw_border_) draw_rect_border(context, bounds());
  if (widget()->hasFocus()) {
    context.set_line_width(2.0);
    context.set_stroke_color(*Color::system(Color::SystemRole::selected_content_background));
    context.stroke_rect(bounds().inset(2.0, 2.0));
  }
}

void DragTargetView::draw_rect_border(GraphicsContext& context, const Rect& rect) {
  context.set_line_width(1.0);
  context.set_stroke_color(*Color::system(Color::SystemRole::separator));
  context.stroke_rect(rect.inset(1.0, 1.0));
}

}  // namespace brivane
