#pragma once
// AssistantStepper: the part of the assistant a conversion run uses — the number of pages and the
// page shown. The run ends by showing the last page (the completion page).

#include <cstdint>

namespace brivane {

class AssistantStepper {
 public:
  // The pages the application addresses by step: files are added on the first, the target folder
  // is chosen on the third, and the fourth's Go starts the run.
  static constexpr std::int64_t add_files_step = 0;
  static constexpr std::int64_t choose_target_step = 2;
  static constexpr std::int64_t run_step = 3;

  virtual ~AssistantStepper() = default;
  virtual std::int64_t number_of_steps() const = 0;
  // Stores the step, redraws the step counter and shows that step's page.
  virtual void set_step(std::int64_t step) = 0;
};

}  // namespace brivane
