#pragma once

// The application's undo manager: undo and redo stacks of groups of actions,
// each action a handler registered for a target. The registrations of one
// main-queue turn form one group, as an event's do; beginUndoGrouping and
// endUndoGrouping nest inside it and add to the same group. Undo runs the top
// group's handlers in reverse order of registration; what they register
// forms the redo group (and what redo's handlers register, the undo group);
// any other registration clears the redo stack. An action holds its target
// alive until it is undone, redone or removed.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/MainQueue.h"
#include "base/Signal.h"

namespace vorlix {

class UndoManager {
 public:
  explicit UndoManager(MainQueue& queue = MainQueue::shared());
  virtual ~UndoManager();
  UndoManager(const UndoManager&) = delete;
  UndoManager& operator=(const UndoManager&) = delete;

  // Nothing is registered while registration is disabled.
  void registerUndo(std::shared_ptr<void> target, std::function<void()> handler);
  // Names the group being built: the turn's, or the one undo or redo builds.
  void setActionName(std::string name);
  std::string undoActionName() const;
  std::string redoActionName() const;
  // The groups' names, top first; the turn's open group is the top of undo.
  std::vector<std::string> undoActionNames() const;
  std::vector<std::string> redoActionNames() const;

  void beginUndoGrouping();
  // An end without its begin is ignored.
  void endUndoGrouping();
  // Both end the turn's group first; neither runs inside an explicit group
  // nor inside another undo or redo.
  void undo();
  void redo();

  // Nest as a counter; an enable without its disable is ignored.
  void disableUndoRegistration();
  void enableUndoRegistration();
  bool isUndoRegistrationEnabled() const { return disabled_ == 0; }

  // From both stacks; groups left empty go.
  virtual void removeAllActions();
  virtual void removeAllActions(const void* target);

  bool canUndo() const;
  bool canRedo() const;
  bool isUndoing() const { return undoing_; }
  bool isRedoing() const { return redoing_; }

  // After every change that menus validate against.
  Signal<> changed;

 private:
  struct Action {
    std::shared_ptr<void> target;
    std::function<void()> handler;
  };
  struct Group {
    std::string name;
    std::vector<Action> actions;
  };
  enum class Direction : std::uint8_t { undo, redo };

  void perform(Direction direction);
  Group& groupBeingBuilt();
  void openTurnGroup();
  void scheduleTurnEnd();
  void endTurn();
  void closeTurnGroup();
  void notify();
  bool reversing() const { return undoing_ || redoing_; }
  const Group* openGroupWithActions() const;

  MainQueue& queue_;
  std::vector<Group> undo_;
  std::vector<Group> redo_;
  // The current turn's group, until the turn ends outside explicit groups.
  std::optional<Group> turn_;
  // What the running undo or redo registers.
  Group reverse_;
  int explicit_depth_ = 0;
  int disabled_ = 0;
  bool undoing_ = false;
  bool redoing_ = false;
  bool turn_end_posted_ = false;
  // Held weakly by the posted end of a turn.
  std::shared_ptr<UndoManager*> self_;
};

}  // namespace vorlix
