#pragma once
// Token: a registration (an observer, a binding) that removes itself when the token is destroyed.
// Registries capture only weak references in the remover, so a token may outlive its registry.

#include <functional>
#include <utility>

namespace brivane {

class Token {
 public:
  Token() = default;
  explicit Token(std::function<void()> remover) : remover_(std::move(remover)) {}
  Token(Token&& other) noexcept : remover_(std::exchange(other.remover_, nullptr)) {}
  Token& operator=(Token&& other) noexcept {
    if (this != &other) {
      reset();
      remover_ = std::exchange(other.remover_, nullptr);
    }
    return *this;
  }
  Token(const Token&) = delete;
  Token& operator=(const Token&) = delete;
  ~Token() { reset(); }

  // Removes the registration now.
  void reset() {
    if (auto r = std::exchange(remover_, nullptr)) r();
  }
  // Gives up the token: the registration stays for the life of its registry.
  void release() { remover_ = nullptr; }
  bool is_active() const { return static_cast<bool>(remover_); }

 private:
  std::function<void()> remover_;
};

}  // namespace brivane
