#pragma once
// QVContentToggling: what a view must answer to hold an inspector title bar: the bar asks it to
// hide (true) or show (false) the section's content, naming itself as the sender. No flag means
// "the opposite of the present state".

#include <optional>

#include "platform/runtime/value.h"

namespace brivane {

class Object;

class QVContentToggling {
 public:
  virtual ~QVContentToggling() = default;
  virtual Value toggle_content(Object* sender, std::optional<bool> hidden) = 0;
};

}  // namespace brivane
