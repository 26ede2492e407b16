#pragma once
// VisualFormat: a parsed visual-format string before its names are looked up. Positions are
// character offsets into the format, kept so an error can point at the name it is about.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "platform/layout/layout_attribute.h"

namespace brivane {

struct VisualFormat {
  // A number, or a name (metric or view) to look up.
  struct Operand {
    std::optional<double> number;
    std::string name;
    std::size_t position = 0;
  };

  // [relation] object [@priority]
  struct Predicate {
    LayoutRelation relation = LayoutRelation::equal;
    Operand object;
    std::optional<Operand> priority;
  };

  // The gap between two neighbours: none at all ("]["), the standard spacing ("-"), or explicit.
  struct Connection {
    enum class Kind { flush, standard, explicit_spacing };
    Kind kind = Kind::flush;
    std::vector<Predicate> predicates;
  };

  struct View {
    std::string name;
    std::size_t position = 0;
    std::vector<Predicate> predicates;
  };

  std::string text;
  LayoutAxis axis = LayoutAxis::horizontal;
  std::optional<std::size_t> leading_edge;   // position of a '|' before the first view
  std::optional<std::size_t> trailing_edge;  // position of a '|' after the last view
  Connection leading_connection;
  Connection trailing_connection;
  std::vector<View> views;
  std::vector<Connection> connections;  // connections[i] lies between views[i] and views[i + 1]
};

}  // namespace brivane
