#pragma once
// ProtobufFields: the fields of one protocol-buffer message, in order, without a schema: each
// field's number and either its integer or its bytes (a string or a nested message).

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace brivane {

class ProtobufFields {
 public:
  explicit ProtobufFields(std::string_view message) : message_(message) {}

  // Moves to the next field; false after the last. Throws Error when the message is damaged.
  bool next();
  std::uint32_t number() const { return number_; }
  bool is_bytes() const { return wire_type_ == 2; }
  // The value of an integer field (zero for other kinds).
  std::uint64_t integer() const { return integer_; }
  // The content of a length-delimited field (empty for other kinds).
  std::string_view bytes() const { return bytes_; }

  // A base-128 integer at at, which moves past it. Throws Error when it is damaged.
  static std::uint64_t read_varint(std::string_view data, std::size_t& at);

 private:
  std::string_view message_;
  std::size_t at_ = 0;
  std::uint32_t number_ = 0;
  int wire_type_ = 0;
  std::uint64_t integer_ = 0;
  std::string_view bytes_;
};

}  // namespace brivane
