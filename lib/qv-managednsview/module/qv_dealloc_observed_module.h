#pragma once
// QVDeallocObservedModule: an object that observes its own notification name gives up that
// observation when it is destroyed, so the centre never calls into a destroyed object.

#include <utility>
#include <vector>

#include "platform/runtime/token.h"

namespace brivane {

class QVDeallocObservedModule {
 public:
  virtual ~QVDeallocObservedModule() = default;

 protected:
  // Keeps the registration (made under the includer's notification name) until destruction.
  void keep_observation(Token token) { observations_.push_back(std::move(token)); }
  bool is_observing() const { return !observations_.empty(); }
  // Ends the registrations kept so far (before registering again under a settled name).
  void end_observations() { observations_.clear(); }

 private:
  // The registrations themselves are kept rather than the name they were made under: a name
  // changed after registering must not leave the old registration behind.
  std::vector<Token> observations_;
};

}  // namespace brivane
