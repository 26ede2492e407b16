#pragma once
// DragTargetView: the empty state of the file area: the invitation "Drag files here!" above a
// large drop icon, on the control background. Files and folders dropped on it go to the file
// table controller.
//
// Its creator first makes it a managed view, then sets its controller, then calls
// configure_views once: the icon copies the controller when it is made.

#include <memory>

#include "app/views/file_table_view/file_drag_target.h"
#include "lib/qv-managednsview/module/qv_localization_module.h"
#include "platform/ui/view.h"

namespace brivane {

class DragIconView;

class DragTargetView : public FileDropView<View>, public QVLocalizationModule {
  BRIVANE_OBJECT(DragTargetView)
 public:
  static constexpr double icon_size = 148;

  explicit DragTargetView(const Rect& frame);

  bool is_draw_border() const { return draw_border_; }
  void set_draw_border(bool flag);

  // Builds the drop text and the icon, lays them out and registers the area for file drags.
  void configure_views();

  // The record of the drop text (a new one each time).
  RecordRef drag_text_label_config() const;
  // Made on first use and kept.
  const std::shared_ptr<DragIconView>& brivane_drag_icon();
  // The bundle's image "brivane_drag_icon@2x" (PNG); nullptr when the bundle has none.
  const std::shared_ptr<Image>& brivane_drag_icon_img();

 protected:
  void draw(GraphicsContext& context, const Rect& dirty) override;
  void draw_rect_border(GraphicsContext& context, const Rect& rect);

 private:
  bool draw_border_ = false;
  std::shared_ptr<DragIconView> icon_;
  std::shared_ptr<Image> icon_image_;
  bool icon_image_loaded_ = false;
};

}  // namespace brivane
