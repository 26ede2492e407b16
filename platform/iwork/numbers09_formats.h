#pragma once
// Numbers09Formats: how a Numbers '09 document's cells show their values, in the vocabulary of
// its XML part. A cell style (sf:cell-style, with its parent's properties where it lacks one, the
// parent named by sf:parent-ident) declares a format type (SFTCellStylePropertyFormatType: 255
// automatic, 256 number, 257 currency, 258 percentage, 259 scientific, 260 text, 261 date and
// time, 262 fraction, 263 checkbox, 264 stepper, 265 slider, 266 pop-up menu, 268 duration, 269
// numeral system, 270 custom) and holds a number format, a date format and a duration format
// (sf:number-format, sf:date-format, sf:duration-format, or a -ref naming one elsewhere). A cell
// in the automatic format shows as Numbers chose to show what was typed into it: its computed
// format says how (sf:cf, or sf:cf-ref: the type chosen, sf:implicit-format-type, and that type's
// format), or else its style (SFTCellStylePropertyImplicitFormatType); without either, a number
// shows as the spreadsheet's standard format shows it, a date or a duration in its style's format.
//
// The elements are gathered as the part is read, wherever they stand; a cell's format is told
// once all are read, as a spreadsheet code (see number_format.h), or why it cannot be.

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/iwork/number_format.h"
#include "platform/iwork/numbers09_cells.h"

class QXmlStreamReader;

namespace brivane {

class Numbers09Formats {
 public:
  // Each element of the part, at its start (depth: the document element's is 1) and at its end.
  void start(const QXmlStreamReader& xml, int depth);
  void end(int depth);
  // How many computed formats have started so far.
  std::size_t computed_count() const { return computed_.size(); }

  struct Shown {
    std::string code;     // empty where the cell's format is unknown
    std::string unknown;  // why
  };
  // Of a cell that stands in its table (see Numbers09Cells::Cell::place).
  Shown shown(const Numbers09Cells::Cell& cell) const;

 private:
  // A format element's settings, as the part writes them.
  struct Format {
    enum class Kind { number, date, duration } kind = Kind::number;
    std::uint32_t type = 0;  // a number format's: 0 number, 1 currency, 2 percentage, 3 scientific
    std::string pattern;     // a number format's format string, or a date or duration format's
    std::optional<std::uint32_t> decimal_places;
    std::string currency_code;
    std::uint32_t negative_style = 0;
    bool thousands = false;
    std::optional<std::uint32_t> fraction_accuracy;
  };
  // A format held inline (by its index in formats_) or named by its identifier.
  struct Slot {
    std::optional<std::size_t> format;
    std::string reference;
    explicit operator bool() const { return format || !reference.empty(); }
  };
  struct Slots {
    Slot number;
    Slot date;
    Slot duration;
  };
  struct Style {
    std::string parent;
    std::optional<std::uint32_t> type;
    std::optional<std::uint32_t> implicit_type;
    Slots held;
  };
  // A style's values with what it lacks taken from its parents.
  struct Resolved {
    std::optional<std::uint32_t> type;
    std::optional<std::uint32_t> implicit_type;
    Slots held;
  };
  struct Computed {
    std::optional<std::uint32_t> type;
    Slots held;
  };
  enum class Property { type, implicit_type, number, date, duration };
  // The elements being read whose children matter: a style, its properties, one of them, a
  // computed format.
  struct Open {
    enum class What { style, properties, property, computed } what;
    int depth;
    std::size_t index;  // of the style or the computed format
    Property property = Property::type;
  };

  void start_format(const QXmlStreamReader& xml, const Open* parent);
  void start_reference(const QXmlStreamReader& xml, const Open* parent);
  Slot* slot_for(const Open* parent, Format::Kind kind);
  const Computed* computed(const Numbers09Cells::Cell& cell) const;
  const Resolved& resolved_style(std::size_t index) const;
  const Format* resolved(const Slot& slot) const;
  Shown shown_as(std::uint32_t type, const Slots& held, const Numbers09Cells::Cell& cell) const;
  static std::optional<NumberFormat> number_format(std::uint32_t type, const Format& format);

  std::vector<Format> formats_;
  std::map<std::string, std::size_t> format_ids_;
  std::vector<Style> styles_;
  std::map<std::string, std::size_t> style_ids_;
  std::map<std::string, std::size_t> style_names_;
  // Each style's resolved values, by its index, once a cell has asked for them (the styles all
  // read by then).
  mutable std::vector<std::optional<Resolved>> resolved_styles_;
  std::vector<Computed> computed_;
  std::map<std::string, std::size_t> computed_ids_;
  std::vector<Open> open_;
};

}  // namespace brivane
