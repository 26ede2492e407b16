// Short function names for debug locations and call-stack lines, on names as the demangler and
// the compiler's pretty names give them.

#include "platform/runtime/function_name.h"

#include <gtest/gtest.h>

#include <sstream>
#include <utility>
#include <vector>

#include "platform/runtime/debug_log.h"

using namespace brivane;

// Each row pairs a full signature with the short name expected for it. Return type, parameters,
// template arguments, qualifiers, the brivane namespace and anonymous namespaces go, while std::
// and enclosing classes stay. So "T brivane::Box<T>::get(U) const [with ...]" loses the leading T,
// the <T>, the (U) and everything behind it, and "Box::get" is left. The hard rows are those where
// a bracket is not a bracket: in "Sizes<&brivane::Path::operator< >::check()" the first "<" opens
// the arguments, the second belongs to the operator's name, and counting it as an opening one
// would leave the list unclosed.
TEST(ShortFunctionName, TableOfRealNames) {
  const struct {
    const char* full;
    // The expected result; "?" stands for a text that holds no name.
    const char* name;
  } cases[] = {
      // Plain functions and members, with and without return type and qualifiers.
      {"brivane::Runner::run()", "Runner::run"},
      {"void brivane::QVDebugModule::log_backtrace() const", "QVDebugModule::log_backtrace"},
      {"virtual void DebugLog_Test::TestBody()", "DebugLog_Test::TestBody"},
      {"brivane::Box<int>::operator()(int) &", "Box::operator()"},
      {"main", "main"},
      {"__libc_start_main", "__libc_start_main"},
      // Templates: arguments nest, hold parentheses, spaces and the return type's own.
      {"std::vector<int, std::allocator<int> > brivane::Box<std::vector<int, std::allocator<int> > "
       ">::get<std::function<void ()> >(std::function<void ()>) const",
       "Box::get"},
      {"T brivane::Box<T>::get(U) const [with U = std::function<void()>; T = std::vector<int>]",
       "Box::get"},
      {"std::map<std::__cxx11::basic_string<char>, std::vector<int> > brivane::make(const "
       "std::map<std::__cxx11::basic_string<char>, std::vector<int> >&)",
       "make"},
      {"std::_Function_handler<int (int), brivane::Runner::run()::{lambda(int)#1}>::_M_invoke(std::"
       "_Any_data const&, int&&)",
       "std::_Function_handler::_M_invoke"},
      {"brivane::Runner::run()::{lambda(int)#1} const& "
       "std::_Any_data::_M_access<brivane::Runner::run()::{lambda(int)#1}>() const",
       "std::_Any_data::_M_access"},
      {"std::enable_if<is_invocable_r_v<int, brivane::Runner::run()::{lambda(int)#1}&, int>, "
       "int>::type std::__invoke_r<int, brivane::Runner::run()::{lambda(int)#1}&, int>(brivane::"
       "Runner::run()::{lambda(int)#1}&, int&&)",
       "std::__invoke_r"},
      // Operators, whose symbols are brackets themselves.
      {"bool brivane::operator< <std::vector<int, std::allocator<int> > >(brivane::Box<std::vector<"
       "int, std::allocator<int> > > const&, int)",
       "operator<"},
      {"brivane::Box<std::vector<int, std::allocator<int> > >::operator<(brivane::Box<std::vector<"
       "int, std::allocator<int> > > const&) const",
       "Box::operator<"},
      {"std::ostream& std::operator<< <std::char_traits<char> >(std::ostream&, char const*)",
       "std::operator<<"},
      {"brivane::Path::operator>(brivane::Path const&) const", "Path::operator>"},
      {"brivane::Item::operator->() const", "Item::operator->"},
      {"brivane::Table::operator[](unsigned long)", "Table::operator[]"},
      {"operator new[](unsigned long)", "operator new[]"},
      {"brivane::Box<int>::operator std::__cxx11::basic_string<char, std::char_traits<char>, "
       "std::allocator<char> >() const",
       "Box::operator std::__cxx11::basic_string"},
      {"brivane::Sizes<&brivane::Path::operator< >::check()", "Sizes::check"},
      // Lambdas, as the demangler and as the compiler's pretty names write them.
      {"brivane::Runner::run()::{lambda(int)#1}::operator()(int) const", "Runner::run::{lambda}"},
      {"brivane::Runner::run()::{lambda(int)#1}::operator()(int) const::{lambda()#1}::operator()() "
       "const",
       "Runner::run::{lambda}::{lambda}"},
      {"brivane::Runner::run()::<lambda(int)>", "Runner::run::{lambda}"},
      {"brivane::Runner::run()::<lambda(int)>::<lambda()>", "Runner::run::{lambda}::{lambda}"},
      // Anonymous namespaces, clones, ABI tags, function pointers returned.
      {"brivane::(anonymous namespace)::helper(int)", "helper"},
      {"brivane::(anonymous namespace)::Cache::find(int) [clone .isra.0] [clone .cold]",
       "Cache::find"},
      {"brivane::name[abi:cxx11](int)", "name"},
      {"brivane::probe::Stack<std::vector<std::pair<int, char>, std::allocator<std::pair<int, "
       "char> "
       "> > >::first_line[abi:cxx11](std::vector<std::pair<int, char>, "
       "std::allocator<std::pair<int, "
       "char> > >) [clone .isra.0] [clone .cold]",
       "probe::Stack::first_line"},
      {"void (*brivane::Runner::handler())(int)", "Runner::handler"},
      {"non-virtual thunk to brivane::View::paint(QPainter&)", "View::paint"},
      // Nothing to name.
      {"", "?"},
      {"  ", "?"},
      {"(anonymous namespace)", "?"},
      // Cut or odd texts never throw: the name is written while reporting another failure.
      {"void (*)(int)", "?"},
      {")", "?"},
      {"f(", "f"},
      {"a<b", "a"},
  };
  // All rows share this one assertion, so the full signature is printed to tell which of them
  // failed.
  for (const auto& c : cases) EXPECT_EQ(short_function_name(c.full), c.name) << c.full;
}

namespace brivane::probe {

// Outside an anonymous namespace and never cloned, so the stack lines can name them.
template <typename T>
std::string location_in(T) {
  // Taken in the body and not as a default argument, so the location names this template and not
  // its caller. The function name the compiler supplies then includes the template's parameters,
  // which the short form has to drop.
  return location_text(std::source_location::current());
}

// A class template, so that the stack line carries template arguments in the class part of the
// name and, with a vector of pairs, nested ones.
template <typename T>
struct Stack {
  // noipa keeps GCC from inlining or cloning the function. Inlined into the test, it would have no
  // stack frame of its own and the first line could name the test instead.
  __attribute__((noipa)) static std::string first_line(T) {
    std::ostringstream out;
    write_backtrace(out);
    const std::string text = out.str();
    // Only the innermost frame matters here; the lines below it depend on gtest and the system.
    // Without a line feed, find gives npos and the whole text is returned.
    return text.substr(0, text.find('\n'));
  }
};

}  // namespace brivane::probe

// Runs the shortening on names the compiler and the stack walk really produce for this build,
// where the table above works on fixed texts.
TEST(ShortFunctionName, LocationsAndStackLinesInsideTemplatesAndLambdas) {
  // Left empty, because only its type matters: it puts nested template arguments into the
  // signatures.
  const std::vector<std::pair<int, char>> argument;
  // Only the end is compared, so the file name and line number in front may change.
  EXPECT_TRUE(probe::location_in(argument).ends_with(":in `probe::location_in'"))
      << probe::location_in(argument);
  using Probe = probe::Stack<std::vector<std::pair<int, char>>>;
  // A stack line holds no file or line, so it can be compared whole, with its surrounding double
  // quotes.
  EXPECT_EQ(Probe::first_line(argument), "\"in `probe::Stack::first_line'\"");
  // The lambda is called at once with 0. The location is taken inside its body, so it must name
  // the lambda as a level below TestBody, without the int parameter.
  const std::string in_lambda = [](int) {
    return location_text(std::source_location::current());
  }(0);
  EXPECT_TRUE(
      in_lambda.ends_with(":in "
                          "`ShortFunctionName_LocationsAndStackLinesInsideTemplatesAndLambdas_Test:"
                          ":TestBody::{lambda}'"))
      << in_lambda;
}
