#include "platform/ui/event_entry.h"

#include <exception>
#include <iostream>
#include <string>

namespace brivane {

namespace {

EventErrorObserver& observer() {
  static EventErrorObserver the_observer;
  return the_observer;
}

void report(std::string_view entry, std::string_view message) noexcept {
  try {
    std::cout << "Error in " << entry << ": " << message << std::endl;
    if (observer()) {
      EventErrorObserver copy = observer();
      copy(entry, message);
    }
  } catch (const std::exception& e) {
    std::cout << "Error in the error observer: " << e.what() << std::endl;
  } catch (...) {
    std::cout << "Error in the error observer" << std::endl;
  }
}

}  // namespace

bool run_event_entry(std::string_view entry, const std::function<void()>& body) noexcept {
  try {
    body();
    return true;
  } catch (const std::exception& e) {
    report(entry, e.what());
  } catch (...) {
    report(entry, "unknown error");
  }
  return false;
}

void set_event_error_observer(EventErrorObserver new_observer) {
  observer() = std::move(new_observer);
}

}  // namespace brivane
