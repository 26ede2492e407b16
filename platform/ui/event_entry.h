#pragma once
// The guard around every entry from the event loop (a click, a key, a menu item, a drop, a
// timer, a paint). An error that escapes the entry is printed on standard output and goes no
// further: unwinding through Qt's event loop would end the process.

#include <functional>
#include <string_view>

namespace brivane {

// Runs body. An error that escapes it is written as one line "Error in <entry>: <message>" on
// standard output, then the error observer (if any) hears of it. Answers false when an error
// was caught.
bool run_event_entry(std::string_view entry, const std::function<void()>& body) noexcept;

// Lets the application show caught errors to the user as well. Replaces the previous observer;
// an empty function removes it. Errors of the observer itself are printed and dropped.
using EventErrorObserver = std::function<void(std::string_view entry, std::string_view message)>;
void set_event_error_observer(EventErrorObserver observer);

}  // namespace brivane
