#pragma once
// SparkleDelegate: the update check's delegate object. It has nothing to do: the check tells
// the user itself, and nothing asks for one.

#include "platform/runtime/object.h"

namespace brivane {

class SparkleDelegate : public Object {
  BRIVANE_CLASS_NAME(SparkleDelegate)
};

}  // namespace brivane
