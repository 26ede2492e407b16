#pragma once
// AssistantStepper: the part of the assistant a conversion run uses — the number of pages and the
// page shown. The run ends by showing the last page (the completion page).

#include <cstdint>

namespace brivane {

class AssistantStepper {
 public:
  virtual ~AssistantStepper() = default;
  virtual std::int64_t number_of_steps() const = 0;
  // Stores the step, redraws the step counter and shows that step's page.
  virtual void set_step(std::int64_t step) = 0;
};

}  // namespace brivane
