#include "platform/foundation/undo_manager.h"

#include <algorithm>

#include "platform/runtime/object.h"

namespace brivane {

void UndoManager::register_undo(Object* target, const std::string& selector,
                                const Value& argument) {
  Step step{target, selector, argument};
  if (undoing_) {
    redo_stack_.push_back(std::move(step));
  } else {
    if (!redoing_) redo_stack_.clear();
    undo_stack_.push_back(std::move(step));
  }
}

namespace {

// Performs the top step of from with flag raised, so that the registrations it makes land on the
// other stack.
void perform_top(std::vector<UndoManager::Step>& from, bool& flag) {
  if (from.empty()) return;
  UndoManager::Step step = std::move(from.back());
  from.pop_back();
  flag = true;
  try {
    step.target->perform(step.selector, step.argument);
  } catch (...) {
    flag = false;
    throw;
  }
  flag = false;
}

}  // namespace

void UndoManager::undo() {
  perform_top(undo_stack_, undoing_);
}

void UndoManager::redo() {
  perform_top(redo_stack_, redoing_);
}

void UndoManager::remove_all_actions(const Object* target) {
  auto of_target = [target](const Step& s) { return s.target == target; };
  std::erase_if(undo_stack_, of_target);
  std::erase_if(redo_stack_, of_target);
}

}  // namespace brivane
