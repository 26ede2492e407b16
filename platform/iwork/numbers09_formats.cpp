#include "platform/iwork/numbers09_formats.h"

#include <QXmlStreamReader>

#include <array>
#include <unordered_map>
#include <utility>

#include "platform/iwork/numbers09_xml.h"

namespace brivane {

namespace {

using namespace numbers09_xml;
using Kind = Numbers09Cells::Cell::Kind;

// Format types, as SFTCellStylePropertyFormatType and sf:implicit-format-type write them.
enum Type : std::uint32_t {
  automatic = 255,
  number = 256,
  currency = 257,
  percentage = 258,
  scientific = 259,
  text = 260,
  date = 261,
  fraction = 262,
  stepper = 264,
  slider = 265,
  duration = 268
};

std::string type_name(std::uint32_t type) {
  static constexpr std::array<const char*, 16> names{
      "automatic",   "number",   "currency",       "percentage", "scientific", "text",
      "date",        "fraction", "checkbox",       "stepper",    "slider",     "pop-up menu",
      "star rating", "duration", "numeral system", "custom"};
  if (type >= automatic && type - automatic < names.size()) {
    return std::string(names[type - automatic]) + " format";
  }
  return "format of type " + std::to_string(type);
}

const char* kind_name(Kind kind) {
  switch (kind) {
    case Kind::date:
      return "a date";
    case Kind::duration:
      return "a duration";
    default:
      return "a number";
  }
}

// An element by its identifier or name; the first of several wins, and none has an empty one.
void remember(std::map<std::string, std::size_t>& by_name, std::string name, std::size_t index) {
  if (!name.empty()) by_name.try_emplace(std::move(name), index);
}

// A duration format's pattern: its units from the largest to the smallest, each written three
// times ("www ddd hhh"), which Numbers shows with their letters ("1w 2d 3h").
std::optional<NumberFormat> duration_format(const std::string& pattern) {
  static constexpr std::string_view letters = "wdhms";  // as the unit flags, from week on
  NumberFormat format;
  format.type = NumberFormat::duration;
  format.duration_style = 1;
  std::uint32_t unit = 0;
  for (std::size_t at = 0; at <= pattern.size(); at += 4) {
    const auto field = std::string_view(pattern).substr(at, 3);
    const auto letter = field.empty() ? std::string_view::npos : letters.find(field[0]);
    if (field.size() != 3 || field.find_first_not_of(field[0]) != std::string_view::npos ||
        letter == std::string_view::npos || (at + 3 < pattern.size() && pattern[at + 3] != ' ')) {
      return std::nullopt;
    }
    const auto next = 1u << letter;
    // Units follow one another without a gap.
    if (unit != 0 && next != unit * 2) return std::nullopt;
    if (unit == 0) format.duration_largest = next;
    unit = next;
  }
  format.duration_smallest = unit;
  return format;
}

}  // namespace

void Numbers09Formats::start(const QXmlStreamReader& xml, int depth) {
  const Open* parent = !open_.empty() && open_.back().depth == depth - 1 ? &open_.back() : nullptr;
  if (is(xml, sf, QLatin1String("cell-style"))) {
    const auto index = styles_.size();
    styles_.push_back({text_attribute(xml, sf, QLatin1String("parent-ident")), {}, {}, {}});
    remember(style_ids_, text_attribute(xml, sfa, QLatin1String("ID")), index);
    remember(style_names_, text_attribute(xml, sf, QLatin1String("ident")), index);
    open_.push_back({Open::What::style, depth, index});
  } else if (is(xml, sf, QLatin1String("cf"))) {
    const auto index = computed_.size();
    computed_.push_back({unsigned_of(xml, sf, QLatin1String("implicit-format-type")), {}});
    remember(computed_ids_, text_attribute(xml, sfa, QLatin1String("ID")), index);
    open_.push_back({Open::What::computed, depth, index});
  } else if (is(xml, sf, QLatin1String("number-format")) ||
             is(xml, sf, QLatin1String("date-format")) ||
             is(xml, sf, QLatin1String("duration-format"))) {
    start_format(xml, parent);
  } else if (is(xml, sf, QLatin1String("number-format-ref")) ||
             is(xml, sf, QLatin1String("date-format-ref")) ||
             is(xml, sf, QLatin1String("duration-format-ref"))) {
    start_reference(xml, parent);
  } else if (parent && parent->what == Open::What::style &&
             is(xml, sf, QLatin1String("property-map"))) {
    open_.push_back({Open::What::properties, depth, parent->index});
  } else if (parent && parent->what == Open::What::properties) {
    static constexpr std::array<std::pair<const char*, Property>, 5> properties{
        {{"SFTCellStylePropertyFormatType", Property::type},
         {"SFTCellStylePropertyImplicitFormatType", Property::implicit_type},
         {"SFTCellStylePropertyNumberFormat", Property::number},
         {"SFTCellStylePropertyDateTimeFormat", Property::date},
         {"SFTCellStylePropertyDurationFormat", Property::duration}}};
    for (const auto& [name, property] : properties) {
      if (is(xml, sf, QLatin1String(name))) {
        open_.push_back({Open::What::property, depth, parent->index, property});
      }
    }
  } else if (parent && parent->what == Open::What::property &&
             is(xml, sf, QLatin1String("number"))) {
    auto& style = styles_[parent->index];
    const auto value = unsigned_of(xml, sfa, QLatin1String("number"));
    if (parent->property == Property::type) style.type = value;
    if (parent->property == Property::implicit_type) style.implicit_type = value;
  }
}

void Numbers09Formats::end(int depth) {
  if (!open_.empty() && open_.back().depth == depth) open_.pop_back();
}

void Numbers09Formats::start_format(const QXmlStreamReader& xml, const Open* parent) {
  Format format;
  if (is(xml, sf, QLatin1String("number-format"))) {
    format.type = unsigned_of(xml, sf, QLatin1String("format-type")).value_or(0);
    format.pattern = text_attribute(xml, sf, QLatin1String("format-string"));
    format.decimal_places = unsigned_of(xml, sf, QLatin1String("format-decimal-places"));
    format.currency_code = text_attribute(xml, sf, QLatin1String("format-currency-code"));
    format.negative_style =
        unsigned_of(xml, sf, QLatin1String("format-negative-style")).value_or(0);
    format.thousands =
        attribute(xml, sf, QLatin1String("format-show-thousands-separator")) == u"true";
    bool ok = false;
    // Up to 1, 2 or 3 digits (-1, -2, -3), or the denominator, as the newer documents write it.
    const auto accuracy = attribute(xml, sf, QLatin1String("format-fraction-accuracy")).toInt(&ok);
    if (ok) format.fraction_accuracy = static_cast<std::uint32_t>(accuracy);
  } else {
    format.kind =
        is(xml, sf, QLatin1String("date-format")) ? Format::Kind::date : Format::Kind::duration;
    format.pattern = text_attribute(xml, sf, QLatin1String("fmt"));
  }
  const auto index = formats_.size();
  formats_.push_back(format);
  remember(format_ids_, text_attribute(xml, sfa, QLatin1String("ID")), index);
  if (auto* slot = slot_for(parent, format.kind)) slot->format = index;
}

void Numbers09Formats::start_reference(const QXmlStreamReader& xml, const Open* parent) {
  const auto kind = is(xml, sf, QLatin1String("number-format-ref")) ? Format::Kind::number
                    : is(xml, sf, QLatin1String("date-format-ref")) ? Format::Kind::date
                                                                    : Format::Kind::duration;
  if (auto* slot = slot_for(parent, kind)) {
    slot->reference = text_attribute(xml, sfa, QLatin1String("IDREF"));
  }
}

Numbers09Formats::Slot* Numbers09Formats::slot_for(const Open* parent, Format::Kind kind) {
  Slots* held = nullptr;
  if (parent && parent->what == Open::What::computed) {
    held = &computed_[parent->index].held;
  } else if (parent && parent->what == Open::What::property) {
    static constexpr std::array<std::pair<Property, Format::Kind>, 3> properties{
        {{Property::number, Format::Kind::number},
         {Property::date, Format::Kind::date},
         {Property::duration, Format::Kind::duration}}};
    for (const auto& [property, format] : properties) {
      if (parent->property == property && kind == format) held = &styles_[parent->index].held;
    }
  }
  if (!held) return nullptr;
  switch (kind) {
    case Format::Kind::number:
      return &held->number;
    case Format::Kind::date:
      return &held->date;
    default:
      return &held->duration;
  }
}

const Numbers09Formats::Computed* Numbers09Formats::computed(
    const Numbers09Cells::Cell& cell) const {
  if (cell.computed)
    return *cell.computed < computed_.size() ? &computed_[*cell.computed] : nullptr;
  const auto found = computed_ids_.find(cell.computed_reference);
  return found == computed_ids_.end() ? nullptr : &computed_[found->second];
}

// What the style says, or else what the first of its parents that says it says; a chain that
// turns in a circle goes round it once. Each style is resolved once, from the top of its chain
// down: the first style already resolved, the chain's end, or where it turns back on itself.
const Numbers09Formats::Resolved& Numbers09Formats::resolved_style(std::size_t index) const {
  if (resolved_styles_.size() < styles_.size()) resolved_styles_.resize(styles_.size());
  if (resolved_styles_[index]) return *resolved_styles_[index];
  std::vector<std::size_t> chain;
  std::unordered_map<std::size_t, std::size_t> on_chain;  // a style's place in chain
  std::optional<std::size_t> circle;                      // where the circle starts in chain
  Resolved above;
  for (std::optional<std::size_t> next = index; next;) {
    if (resolved_styles_[*next]) {
      above = *resolved_styles_[*next];
      break;
    }
    if (const auto [at, is_new] = on_chain.try_emplace(*next, chain.size()); !is_new) {
      circle = at->second;
      break;
    }
    chain.push_back(*next);
    const auto parent = style_names_.find(styles_[*next].parent);
    next = parent == style_names_.end() ? std::nullopt : std::optional(parent->second);
  }
  const auto with_parent = [this](std::size_t style, const Resolved& parent) {
    const auto& own = styles_[style];
    return Resolved{own.type ? own.type : parent.type,
                    own.implicit_type ? own.implicit_type : parent.implicit_type,
                    {own.held.number ? own.held.number : parent.held.number,
                     own.held.date ? own.held.date : parent.held.date,
                     own.held.duration ? own.held.duration : parent.held.duration}};
  };
  // Once round the circle from its end back to its start tells its start what it takes; the
  // rest of the chain then follows from that.
  if (circle) {
    for (auto at = chain.size(); at-- > *circle;) above = with_parent(chain[at], above);
  }
  for (auto at = chain.size(); at-- > 0;) {
    above = with_parent(chain[at], above);
    resolved_styles_[chain[at]] = above;
  }
  return *resolved_styles_[index];
}

const Numbers09Formats::Format* Numbers09Formats::resolved(const Slot& slot) const {
  if (slot.format) return &formats_[*slot.format];
  const auto found = format_ids_.find(slot.reference);
  return found == format_ids_.end() ? nullptr : &formats_[found->second];
}

Numbers09Formats::Shown Numbers09Formats::shown(const Numbers09Cells::Cell& cell) const {
  const auto own = style_ids_.find(cell.style);
  auto style = own == style_ids_.end() ? Resolved{} : resolved_style(own->second);
  auto& held = style.held;
  const auto declared = style.type;
  if (declared && *declared != automatic) return shown_as(*declared, held, cell);
  // In the automatic format: as Numbers chose to show what was typed.
  if (const auto* chosen = computed(cell); chosen && chosen->type && *chosen->type != automatic) {
    for (auto [slot, own_slot] :
         {std::pair{&held.number, &chosen->held.number}, std::pair{&held.date, &chosen->held.date},
          std::pair{&held.duration, &chosen->held.duration}}) {
      if (*own_slot) *slot = *own_slot;
    }
    return shown_as(*chosen->type, held, cell);
  }
  const auto implicit = style.implicit_type;
  if (implicit && *implicit != automatic) return shown_as(*implicit, held, cell);
  switch (cell.kind) {
    case Kind::date:
      return shown_as(date, held, cell);
    case Kind::duration:
      return shown_as(duration, held, cell);
    default:
      return {standard_format_code, {}};
  }
}

Numbers09Formats::Shown Numbers09Formats::shown_as(std::uint32_t type, const Slots& held,
                                                   const Numbers09Cells::Cell& cell) const {
  const bool is_number =
      (type >= number && type <= fraction && type != date) || type == stepper || type == slider;
  if (!is_number && type != date && type != duration) return {{}, "a " + type_name(type)};
  const auto kind = type == date ? Kind::date : type == duration ? Kind::duration : Kind::number;
  if (kind != cell.kind)
    return {{}, std::string(kind_name(cell.kind)) + " in a " + type_name(type)};
  if (type == text) return {standard_format_code, {}};
  const auto* format = resolved(kind == Kind::date       ? held.date
                                : kind == Kind::duration ? held.duration
                                                         : held.number);
  if (!format) return {{}, "a " + type_name(type) + " that names no format"};
  std::optional<NumberFormat> shown;
  if (type == date) {
    if (!format->pattern.empty()) {
      shown.emplace();
      shown->type = NumberFormat::date;
      shown->date_time_format = format->pattern;
    }
  } else if (type == duration) {
    shown = duration_format(format->pattern);
  } else {
    // A stepper's or a slider's value is shown as its number format's kind of number.
    shown =
        number_format(type == stepper || type == slider ? number + format->type : type, *format);
  }
  if (!shown) return {{}, "a " + type_name(type) + " \"" + format->pattern + "\" not known"};
  const auto code = spreadsheet_format_code(*shown, cell.value);
  return {code.empty() ? standard_format_code : code, {}};
}

std::optional<NumberFormat> Numbers09Formats::number_format(std::uint32_t type,
                                                            const Format& format) {
  NumberFormat shown;
  switch (type) {
    case number:
      shown.type = NumberFormat::decimal;
      break;
    case currency:
      shown.type = NumberFormat::currency;
      break;
    case percentage:
      shown.type = NumberFormat::percent;
      break;
    case scientific:
      shown.type = NumberFormat::scientific;
      break;
    case fraction:
      shown.type = NumberFormat::fraction;
      break;
    default:
      return std::nullopt;
  }
  shown.decimal_places = format.decimal_places;
  shown.currency_code = format.currency_code;
  shown.negative_style = format.negative_style <= 3 ? format.negative_style : 0;
  // The format string's section for negative values puts them in parentheses where the
  // settings do not (an accounting style's).
  const auto negative = format.pattern.find(';');
  if (negative != std::string::npos && format.pattern.compare(negative + 1, 1, "(") == 0) {
    shown.negative_style |= 2;
  }
  shown.thousands = format.thousands;
  shown.fraction_accuracy = format.fraction_accuracy;
  return shown;
}

}  // namespace brivane
