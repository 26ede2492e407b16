/*
 * Shows one text through one of two Qt faces, a line edit or a label, chosen by whether the field
 * is editable or bezeled. The members hold the text and the look; make_face builds a face from
 * them, and apply_look and show_label_text bring an existing face up to date. Typing flows from
 * the line edit through user_edited into text_ and the hooks, and edit_ended closes the session,
 * where the bound value and the action go out. session_open_ and editing_ together tell a field
 * that merely has focus from one whose text was changed.
 */
#include "platform/ui/text_field.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QPalette>

#include "platform/runtime/text_forms.h"
#include "platform/ui/line_edit_face.h"
#include "platform/ui/qt_conversions.h"

namespace brivane {

namespace {

Qt::Alignment qt_alignment(TextAlignment alignment) {
  switch (alignment) {
    case TextAlignment::right:
      return Qt::AlignRight | Qt::AlignVCenter;
    case TextAlignment::center:
      return Qt::AlignHCenter | Qt::AlignVCenter;
    case TextAlignment::justified:
      return Qt::AlignJustify | Qt::AlignVCenter;
    // Alignments without a case of their own are shown at the left.
    default:
      return Qt::AlignLeft | Qt::AlignVCenter;
  }
}

}  // namespace

const SelectorTable& TextField::class_selectors() {
  static const SelectorTable table(
      &Control::class_selectors(),
      {{"is_editable", brivane::action(&TextField::is_editable)},
       {"set_editable:",
        [](Object& self, const Value& v) {
          static_cast<TextField&>(self).set_editable(is_on(v));
          return Value();
        }},
       {"placeholder_string",
        [](Object& self, const Value&) {
          return Value(static_cast<TextField&>(self).placeholder_string());
        }},
       {"set_placeholder_string:", [](Object& self, const Value& v) {
          static_cast<TextField&>(self).set_placeholder_string(brivane::to_s(v));
          return Value();
        }}});
  return table;
}

TextField::TextField(std::string text) : text_(std::move(text)) {
  // Virtual calls made from here reach TextField's own versions, since a subclass is not yet
  // constructed.
  make_face();
}

TextField::~TextField() {
  // The face goes while the text and the editing flags still exist; left to View's destructor, it
  // would outlive the members its callbacks use.
  discard_face();
}

std::shared_ptr<TextField> TextField::label(std::string text) {
  auto field = std::make_shared<TextField>(std::move(text));
  // The flags are written directly, not through the setters, so that the line edit built by the
  // constructor is replaced once, by the make_face below, after all of them are set.
  field->editable_ = false;
  field->selectable_ = false;
  field->bezeled_ = false;
  field->bordered_ = false;
  field->draws_background_ = false;
  field->make_face();
  return field;
}

std::shared_ptr<TextField> TextField::wrapping_label(std::string text) {
  auto field = label(std::move(text));
  field->set_wraps(true);
  return field;
}

QLineEdit* TextField::line_edit() const {
  // The cast yields null when the face is of the other kind or absent, so callers use the result
  // to tell which face they have.
  return qobject_cast<QLineEdit*>(face());
}

QLabel* TextField::label_face() const {
  return qobject_cast<QLabel*>(face());
}

void TextField::make_face() {
  // An edit under way is dropped without its end hook: with the session closed, a focus loss
  // reported while the old face goes away makes edit_ended return at once.
  session_open_ = false;
  editing_ = false;
  // A bezeled field that may not be edited is still a field: it shows and reports its text as a
  // value and can be reached with the keyboard; only a plain label is a label.
  if (editable_ || bezeled_) {
    auto* edit = new LineEditFace(this);
    edit->setReadOnly(!editable_);
    edit->setText(to_qstring(text_));
    // Qt emits textEdited for changes by the user but not for setText, so text set by the program
    // never begins an edit.
    QObject::connect(edit, &QLineEdit::textEdited, [this](const QString&) { user_edited(); });
    set_face(edit);
  } else {
    auto* label = new QLabel(to_qstring(text_));
    set_face(label);
    // Has to follow set_face, because show_label_text finds the label through face().
    show_label_text();
  }
  apply_look();
  apply_alignment();
  invalidate_intrinsic_content_size();
}

// Writes the whole stored look to the current face, so a setter need only store its value and call
// this, and a newly built face gets the same look as the one it replaces.
void TextField::apply_look() {
  if (QLineEdit* edit = line_edit()) {
    edit->setFrame(bezeled_ || bordered_);
    edit->setPlaceholderText(to_qstring(placeholder_));
    QPalette palette = edit->palette();
    palette.setColor(QPalette::Text, text_color_ ? to_qcolor(*text_color_)
                                                 : QApplication::palette().color(QPalette::Text));
    QColor base = background_color_ ? to_qcolor(*background_color_)
                                    : QApplication::palette().color(QPalette::Base);
    // Comes after the colour is chosen: a background colour stays stored while drawing is off and
    // shows again once it is turned on.
    if (!draws_background_) base = Qt::transparent;
    palette.setColor(QPalette::Base, base);
    edit->setPalette(palette);
  } else if (QLabel* label = label_face()) {
    label->setFrameShape(bezeled_    ? QFrame::StyledPanel
                         : bordered_ ? QFrame::Box
                                     : QFrame::NoFrame);
    label->setFrameShadow(bezeled_ ? QFrame::Sunken : QFrame::Plain);
    label->setWordWrap(wraps_);
    label->setTextInteractionFlags(selectable_ ? Qt::TextSelectableByMouse : Qt::NoTextInteraction);
    // Without this QLabel guesses the format, and a text that looks like markup would be shown as
    // rich text.
    label->setTextFormat(Qt::PlainText);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText,
                     text_color_ ? to_qcolor(*text_color_)
                                 : QApplication::palette().color(QPalette::WindowText));
    if (draws_background_) {
      palette.setColor(QPalette::Window, background_color_
                                             ? to_qcolor(*background_color_)
                                             : QApplication::palette().color(QPalette::Base));
    }
    label->setPalette(palette);
    label->setAutoFillBackground(draws_background_);
    // A changed frame alters the room for the text, and frame and background also decide whether
    // an empty label shows, so both are worked out again.
    show_label_text();
  }
}

std::string TextField::string_value() const {
  return text_;
}

void TextField::set_string_value(const std::string& text) {
  text_ = text;
  if (QLineEdit* edit = line_edit()) {
    // Keeps setText from signalling textChanged, so that a value set by the program stays silent.
    const QSignalBlocker blocker(edit);
    edit->setText(to_qstring(text_));
  } else if (label_face()) {
    show_label_text();
  }
  invalidate_intrinsic_content_size();
}

void TextField::show_label_text() {
  QLabel* label = label_face();
  if (!label) return;
  const QString text = to_qstring(text_);
  // A plain label with nothing to say is left out of what a screen reader reads; one with a
  // background or a border still shows.
  label->setVisible(!text.isEmpty() || draws_background_ || bezeled_ || bordered_);
  // A screen reader gets the whole text, not what fits.
  if (accessibility_label().is_nil()) label->setAccessibleName(text);
  // A label that shortens its text to fit demands no width for it, also while it shows its whole
  // text before it has been given a width: how far it gives way is for its compression
  // resistance to say. (A minimum of its own stands in for the text's, which Qt takes otherwise.)
  const bool shortens = line_break_mode_ != LineBreakMode::clipping && !wraps_;
  label->setMinimumWidth(shortens ? 1 : 0);
  // Without a width yet there is nothing to fit to, so the whole text is set; layout() calls again
  // once the size changes.
  if (!shortens || label->width() <= 0) {
    label->setText(text);
    return;
  }
  const Qt::TextElideMode mode =
      line_break_mode_ == LineBreakMode::truncating_middle ? Qt::ElideMiddle : Qt::ElideRight;
  // The contents rectangle leaves out the frame, so a bordered label shortens its text earlier
  // than a plain one of the same width.
  const int room = label->contentsRect().width();
  label->setText(label->fontMetrics().elidedText(text, mode, room));
}

std::string TextField::default_accessible_name() const {
  // A line edit's text is its value and not its name, so no text is offered as the name there.
  return label_face() ? text_ : "";
}

void TextField::set_line_break_mode(LineBreakMode mode) {
  line_break_mode_ = mode;
  show_label_text();
}

void TextField::layout() {
  Control::layout();
  show_label_text();
}

Value TextField::object_value() const {
  return Value(text_);
}

void TextField::set_object_value(const Value& value) {
  set_string_value(brivane::to_s(value));
}

void TextField::set_editable(bool editable) {
  // An unchanged flag must not reach make_face, which would replace the face and drop an edit
  // under way.
  if (editable == editable_) return;
  editable_ = editable;
  make_face();
}

void TextField::set_selectable(bool selectable) {
  selectable_ = selectable;
  apply_look();
}

void TextField::set_bezeled(bool bezeled) {
  bezeled_ = bezeled;
  // Rebuilds only when the kind of face has to change. Taking the bezel off a read-only field
  // gives false against an existing line edit, so a label is built; an editable field gives true
  // either way and just loses its frame.
  if ((editable_ || bezeled_) != (line_edit() != nullptr)) {
    make_face();
    return;
  }
  apply_look();
  invalidate_intrinsic_content_size();
}

void TextField::set_bordered(bool bordered) {
  bordered_ = bordered;
  apply_look();
  invalidate_intrinsic_content_size();
}

void TextField::set_draws_background(bool flag) {
  draws_background_ = flag;
  apply_look();
}

void TextField::set_text_color(std::shared_ptr<Color> color) {
  text_color_ = std::move(color);
  apply_look();
}

void TextField::set_background_color(std::shared_ptr<Color> color) {
  background_color_ = std::move(color);
  apply_look();
}

void TextField::set_placeholder_string(std::string text) {
  placeholder_ = std::move(text);
  apply_look();
}

void TextField::set_wraps(bool wraps) {
  wraps_ = wraps;
  apply_look();
  invalidate_intrinsic_content_size();
}

void TextField::set_preferred_max_layout_width(double width) {
  preferred_max_layout_width_ = width;
  invalidate_intrinsic_content_size();
}

void TextField::apply_font() {
  Control::apply_font();
  show_label_text();
  invalidate_intrinsic_content_size();
}

void TextField::apply_alignment() {
  if (QLineEdit* edit = line_edit())
    edit->setAlignment(qt_alignment(alignment()));
  else if (QLabel* label = label_face())
    label->setAlignment(qt_alignment(alignment()));
}

Size TextField::intrinsic_content_size() const {
  Size size = Control::intrinsic_content_size();
  // Wrapping text takes the width layout gives it.
  if (wraps_) size.width = no_intrinsic_metric;
  QLabel* label = label_face();
  // With a preferred width of 200 the height is that of the text broken at 200 pixels, whatever
  // width the label has now. At 0 the height from Control stands.
  if (wraps_ && label && preferred_max_layout_width_ > 0)
    size.height = label->heightForWidth(static_cast<int>(preferred_max_layout_width_));
  return size;
}

void TextField::select_text() {
  // A label has no line edit, so the call does nothing for it.
  if (QLineEdit* edit = line_edit()) {
    edit->setFocus(Qt::OtherFocusReason);
    edit->selectAll();
  }
}

// ---- Editing ----

void TextField::focus_entered() {
  if (!editable_) return;  // a field that may not be edited opens no edit
  handle_user_event("focus", [this] {
    // Focus opens a session but not yet an edit: leaving the field without typing ends it with
    // changed false.
    session_open_ = true;
    editing_ = false;
    did_become_first_responder();
  });
}

void TextField::user_edited() {
  handle_user_event("edit", [this] {
    // The text is stored before the hooks run, so that they read the new text from string_value().
    text_ = from_qstring(line_edit()->text());
    session_open_ = true;
    // Only the first change in a session begins an edit: typing two letters calls begin, change,
    // change.
    if (!editing_) {
      editing_ = true;
      text_did_begin_editing();
    }
    text_did_change();
  });
}

void TextField::edit_ended(EditEnd how) {
  // Ends a session once: a focus loss that follows a Tab finds it already closed.
  if (!session_open_) return;
  // Taken before the flags are cleared below, since the hook runs after that and still needs to
  // know.
  const bool changed = editing_;
  handle_user_event("end editing", [this, how, changed] {
    session_open_ = false;
    editing_ = false;
    text_did_end_editing(how, changed);
  });
  // After Return the field keeps the focus and a new edit may follow.
  if (how == EditEnd::return_key && line_edit() && line_edit()->hasFocus()) session_open_ = true;
}

void TextField::set_editor_text(const std::string& text) {
  set_string_value(text);
  // set_string_value reports no edit, so the change is marked here; otherwise the end of the
  // session would count as unchanged and the bound value would not be written.
  if (session_open_) editing_ = true;
}

bool TextField::command(std::string_view name) {
  // Stays false unless do_command answers true, which leaves the key to the field's usual work.
  bool swallowed = false;
  handle_user_event(name, [&] { swallowed = do_command(name); });
  return swallowed;
}

void TextField::text_did_end_editing(EditEnd how, bool changed) {
  // The bound value is written before the action goes out, so the action's receiver finds the new
  // text there. Return without a change sends the action but writes nothing; Tab after a change
  // writes, and sends only when sends_on_end_ is set.
  if (changed) push_binding_value(binding_name::value);
  if (how == EditEnd::return_key || (changed && sends_on_end_)) send_action();
}

}  // namespace brivane
