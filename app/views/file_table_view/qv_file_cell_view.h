#pragma once
// QVFileCellView: the file table's name cell: a 16-point icon that tells a folder from a
// document of a given type, followed by the entry's name. Each entry makes its own cell once and
// keeps it; the cell shows the entry as it was when made and is never refreshed or reused for
// another row.
//
// The entry owns the cell, so the cell refers back to its entry without keeping it alive.

#include <memory>

#include "lib/qv-managednsview/module/qv_localization_module.h"
#include "lib/qv-managednsview/view/qv_managed_view.h"

namespace brivane {

class ImageView;
class QVFileDataObject;
class TextField;

class QVFileCellView : public QVManagedView, public QVLocalizationModule {
  BRIVANE_OBJECT(QVFileCellView)
  struct Passkey {};

 public:
  // The cell of the entry, built and laid out. Anything but a QVFileDataObject (nil included)
  // fails with "No QVFileDataObject passed to QVFileCellView init".
  static std::shared_ptr<QVFileCellView> init_with_item(const Value& item);
  explicit QVFileCellView(Passkey);

  // The entry shown; nil once the entry has gone.
  Value object_value() const;
  // The name label ("filename_tf") and the icon ("icon_view").
  const std::shared_ptr<TextField>& text_field() const { return text_field_; }
  const std::shared_ptr<ImageView>& image_view() const { return image_view_; }

  // Builds the icon and the label from the entry and lays them out.
  void config_views();

 private:
  std::shared_ptr<QVFileDataObject> item() const;

  std::weak_ptr<QVFileDataObject> item_;
  std::shared_ptr<TextField> text_field_;
  std::shared_ptr<ImageView> image_view_;
};

}  // namespace brivane
