#pragma once
// YamlReader: reads YAML text into values. Mappings become ordered records (keys typed like any
// scalar), sequences lists. Plain scalars are typed: "~", "null" and the empty scalar are nil;
// yes/y/true/on and no/n/false/off (any letter case) are booleans; numbers (signs, "_", 0b/0o/0x
// and leading-0 octal, base-60 "1:30", .inf, .nan) are integers or doubles; dates and times are
// YamlTimestamp objects; ":word" is a symbol. Quoted and block scalars always stay texts.

#include <string>
#include <string_view>

#include "platform/runtime/value.h"

namespace brivane {

class YamlReader {
 public:
  // The first document of text; nil when the text holds no document. Throws Error on malformed
  // YAML, naming the problem and its line and column.
  static Value parse(std::string text);
  // The value a plain scalar with this text stands for.
  static Value plain_scalar(std::string_view text);
};

}  // namespace brivane
