#pragma once
// The short form of a function's name for debug locations and call-stack lines.

#include <string>
#include <string_view>

namespace brivane {

// A demangled or pretty-printed function name without its return type, parameter lists, template
// arguments, qualifiers and clone suffixes, and without our own namespace and anonymous ones:
// "void brivane::Foo<int>::bar<char>(int) const" -> "Foo::bar". Operators keep their symbol
// ("operator<", "operator()"); a lambda is "{lambda}" after the function it is in; a text that
// names nothing gives "?".
std::string short_function_name(std::string_view full);

}  // namespace brivane
