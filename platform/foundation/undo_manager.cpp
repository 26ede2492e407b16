#include "platform/foundation/undo_manager.h"

#include <algorithm>

#include "platform/runtime/object.h"

namespace brivane {

void UndoManager::register_undo(Object* target, const std::string& selector, const Value& argument) {
  Step step{target, selector, argument};
  if (undoing_) {
    redo_stack_.push_back(std::move(step));
  } else {
    if (!redoing_) redo_stack_.clear();
    undo_stack_.push_back(std::move(step));
  }
}

void UndoManager::undo() {
  if (undo_stack_.empty()) return;
  Step step = std::move(undo_stack_.back());
  undo_stack_.pop_back();
  undoing_ = true;
  try {
    step.target->perform(step.selector, step.argument);
  } catch (...) {
    undoing_ = false;
    throw;
  }
  undoing_ = false;
}

void UndoManager::redo() {
  if (redo_stack_.empty()) return;
  Step step = std::move(redo_stack_.back());
  redo_stack_.pop_back();
  redoing_ = true;
  try {
    step.target->perform(step.selector, step.argument);
  } catch (...) {
    redoing_ = false;
    throw;
  }
  redoing_ = false;
}

void UndoManager::remove_all_actions(const Object* target) {
  auto of_target = [target](const Step& s) { return s.target == target; };
  std::erase_if(undo_stack_, of_target);
  std::erase_if(redo_stack_, of_target);
}

}  // namespace brivane
