#pragma once
// The message of an archived object, parsed as the type the reader expects of it.

#include "platform/iwork/iwa_stream.h"
#include "platform/iwork/iwork_error.h"

namespace brivane {

// False when there is no object. Throws IworkError (damaged) when its message cannot be parsed.
template <class Message>
bool parse(const IwaObject* object, Message& message) {
  if (!object) return false;
  if (!message.ParseFromArray(object->message.data(), static_cast<int>(object->message.size()))) {
    throw IworkError::damaged("one of its objects is damaged");
  }
  return true;
}

}  // namespace brivane
