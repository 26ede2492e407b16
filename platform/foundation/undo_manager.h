#pragma once
// UndoManager: undo and redo stacks of (target, selector, argument) steps.

#include <string>
#include <vector>

#include "platform/runtime/value.h"

namespace brivane {

class Object;

class UndoManager {
 public:
  struct Step {
    Object* target;
    std::string selector;
    Value argument;
  };

  // A registration made while undoing becomes a redo step; otherwise an undo step (a new undo
  // step made outside undo/redo clears the redo stack).
  void register_undo(Object* target, const std::string& selector, const Value& argument);
  void undo();
  void redo();
  bool can_undo() const { return !undo_stack_.empty(); }
  bool can_redo() const { return !redo_stack_.empty(); }
  bool is_undoing() const { return undoing_; }
  bool is_redoing() const { return redoing_; }
  const std::vector<Step>& undo_steps() const { return undo_stack_; }
  const std::vector<Step>& redo_steps() const { return redo_stack_; }
  // Drops every step of target (call before the target goes away).
  void remove_all_actions(const Object* target);

 private:
  std::vector<Step> undo_stack_;
  std::vector<Step> redo_stack_;
  bool undoing_ = false;
  bool redoing_ = false;
};

}  // namespace brivane
