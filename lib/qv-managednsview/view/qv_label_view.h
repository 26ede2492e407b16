#pragma once
// QVLabelView: a read-only line of text in the label font, built from a record: its text is the
// record's ui_title (never its value). Every caption and heading of the program is one.

#include <memory>

#include "lib/qv-managednsview/view/qv_configurable_widget.h"
#include "platform/ui/text_field.h"

namespace brivane {

class QVLabelView : public TextField, public QVConfigurableWidget {
  BRIVANE_OBJECT(QVLabelView)
 public:
  QVLabelView();
  // Keys: font, drawsbackground, bezeled, bordered, editable, text_color (nil keeps the
  // platform's colour), ui_title (nil shows the empty text).
  static std::shared_ptr<QVLabelView> make(const Value& record);

 protected:
  void configure() override;
};

}  // namespace brivane
