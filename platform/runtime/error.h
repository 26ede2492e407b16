#pragma once
// Error: what every failure throws, carrying the exact message text.

#include <stdexcept>
#include <string>

namespace brivane {

class Error : public std::runtime_error {
 public:
  enum class Kind { general, type, argument, not_found, io };
  explicit Error(const std::string& message, Kind kind = Kind::general)
      : std::runtime_error(message), kind_(kind) {}
  Kind kind() const { return kind_; }
  std::string message() const { return what(); }

 private:
  Kind kind_;
};

class TypeError : public Error {
 public:
  explicit TypeError(const std::string& message) : Error(message, Kind::type) {}
};

}  // namespace brivane
