#pragma once
// LineEditFace: the line edit of an editable TextField. It reports focus, command keys and the
// end of an edit to its field.

#include <QLineEdit>

namespace brivane {

class TextField;

class LineEditFace : public QLineEdit {
 public:
  explicit LineEditFace(TextField* owner);

 protected:
  bool event(QEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  TextField* owner_;
};

}  // namespace brivane
