#pragma once
// QVTextField: an editable line of text built from a record: its text is the record's value. It
// sends its action when the user ends an entry with Return.

#include <memory>

#include "lib/qv-managednsview/view/qv_configurable_widget.h"
#include "platform/ui/text_field.h"

namespace brivane {

class QVTextField : public TextField, public QVConfigurableWidget {
  BRIVANE_OBJECT(QVTextField)
 public:
  QVTextField() = default;
  // Keys: editable, text_color (nil keeps the platform's colour), value (the text), delegate.
  static std::shared_ptr<QVTextField> make(const Value& record);

  // The object told of the field's editing; nil for none.
  const Value& delegate() const { return delegate_; }
  void set_delegate(const Value& delegate) { delegate_ = delegate; }

 protected:
  void configure() override;

 private:
  Value delegate_;
};

}  // namespace brivane
