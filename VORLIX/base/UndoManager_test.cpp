/*
 * Tests the undo manager with two written-out scenarios and one comparison against a model on
 * random scripts. The manual queue stands in for the main queue, so a turn ends just when a test
 * calls runUntilIdle. In the random test each operation goes to both the real manager, wrapped in
 * Subject, and ModelManager, and everything observable is compared after every step. Handlers on
 * both sides record "target:value", which makes the order of the calls comparable as well.
 */
#include "base/UndoManager.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/testing/ManualMainQueue.h"

namespace vorlix {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testing::ManualMainQueue;

// The explicit group around "b" adds to the same turn's group as "a", and runUntilIdle closes it,
// so "c" starts a second group. The first undo closes that one itself and runs "c"; the second
// runs "b", then "a".
TEST(UndoManager, OneTurnsRegistrationsUndoTogetherInReverseOrder) {
  ManualMainQueue queue;
  UndoManager manager(queue);
  std::vector<std::string> calls;
  const auto target = std::make_shared<int>(0);
  // The returned handler copies `call`, which is gone once `record` returns, but refers to
  // `calls`, which the whole test shares.
  const auto record = [&](std::string call) { return [&calls, call] { calls.push_back(call); }; };
  manager.registerUndo(target, record("a"));
  manager.beginUndoGrouping();
  manager.registerUndo(target, record("b"));
  manager.endUndoGrouping();
  manager.setActionName("Move");
  queue.runUntilIdle();
  manager.registerUndo(target, record("c"));
  manager.setActionName("Close");
  // "Close" is still the turn's open group here, not yet on the stack, and is listed first all the
  // same.
  EXPECT_THAT(manager.undoActionNames(), ElementsAre("Close", "Move"));
  manager.undo();
  manager.undo();
  EXPECT_THAT(calls, ElementsAre("c", "b", "a"));
  EXPECT_FALSE(manager.canUndo());
  // Plain handlers register nothing, so there is nothing to redo.
  EXPECT_FALSE(manager.canRedo());
}

TEST(UndoManager, ActionsKeepTheirTargetsUntilRemovedAndChangesAreSignalled) {
  ManualMainQueue queue;
  UndoManager manager(queue);
  int changes = 0;
  const Connection connection = manager.changed.connect([&] { ++changes; });
  auto target = std::make_shared<int>(0);
  const std::weak_ptr<int> watched = target;
  // Moving the pointer in leaves the manager as the only owner, so `watched` shows exactly when it
  // lets go.
  manager.registerUndo(std::move(target), [] {});
  EXPECT_EQ(changes, 1);
  EXPECT_FALSE(watched.expired());
  // The temporary from lock() keeps the target alive until the end of this statement, so the
  // address stays valid during the call and the target is gone by the next line.
  manager.removeAllActions(watched.lock().get());
  EXPECT_TRUE(watched.expired());
  EXPECT_EQ(changes, 2);
  EXPECT_FALSE(manager.canUndo());
}

// The rules, written again without a queue: a turn ends with `turn`.
class ModelManager {
 public:
  struct Action {
    int target;
    int value;
    // A reversible action registers its negated value when performed: undo, redo and undo of the
    // value 3 record 3, -3 and 3.
    bool reversible;
  };
  struct Group {
    std::string name;
    std::vector<Action> actions;
  };

  std::vector<std::string> calls;

  // Disabling wins even during an undo or redo. Past that check, what a handler registers joins
  // the reverse group and leaves the redo stack alone, while any other registration clears it.
  void registerAction(Action action) {
    if (disabled_ > 0) return;
    if (reversing_) {
      reverse_.actions.push_back(action);
      return;
    }
    redo_.clear();
    openGroup().actions.push_back(action);
  }
  // Has no case for a running undo or redo, because the handlers in these scripts only register
  // and never set a name.
  void setName(const std::string& name) { openGroup().name = name; }
  void begin() {
    openGroup();
    ++depth_;
  }
  void end() {
    // Closes nothing at depth zero: as in the manager, the group lasts until the next turn, undo
    // or redo.
    if (depth_ > 0) --depth_;
  }
  void turn() {
    if (depth_ == 0) close();
  }
  void perform(bool undo) {
    if (depth_ > 0) return;
    close();
    std::vector<Group>& from = undo ? undo_ : redo_;
    if (from.empty()) return;
    const Group group = from.back();
    from.pop_back();
    reversing_ = true;
    // For a group holding 1:5 and then a reversible 2:6, the loop records "2:6" and "1:5", and the
    // reverse group receives 2:-6 alone.
    reverse_ = Group{group.name, {}};
    for (auto action = group.actions.rbegin(); action != group.actions.rend(); ++action) {
      calls.push_back(fmt::format("{}:{}", action->target, action->value));
      if (action->reversible) registerAction(Action{action->target, -action->value, true});
    }
    reversing_ = false;
    if (!reverse_.actions.empty()) (undo ? redo_ : undo_).push_back(reverse_);
  }
  void disable() { ++disabled_; }
  void enable() {
    if (disabled_ > 0) --disabled_;
  }
  void removeAll() {
    undo_.clear();
    redo_.clear();
    // The open group keeps its name, which a later registration in the same turn will carry.
    if (open_) open_->actions.clear();
  }
  void removeTarget(int target) {
    const auto strip = [target](Group& group) {
      std::erase_if(group.actions, [target](const Action& action) { return action.target == target; });
      return group.actions.empty();
    };
    std::erase_if(undo_, strip);
    std::erase_if(redo_, strip);
    if (open_) strip(*open_);
  }

  std::vector<std::string> undoNames() const {
    std::vector<std::string> names;
    if (open_ && !open_->actions.empty()) names.push_back(open_->name);
    for (auto group = undo_.rbegin(); group != undo_.rend(); ++group) names.push_back(group->name);
    return names;
  }
  std::vector<std::string> redoNames() const {
    std::vector<std::string> names;
    for (auto group = redo_.rbegin(); group != redo_.rend(); ++group) names.push_back(group->name);
    return names;
  }
  // undoNames includes the open group if it has actions, so this agrees with what perform would
  // find after closing it.
  bool canUndo() const { return depth_ == 0 && !undoNames().empty(); }
  bool canRedo() const { return depth_ == 0 && !redo_.empty(); }
  bool enabled() const { return disabled_ == 0; }

 private:
  Group& openGroup() {
    if (!open_) open_.emplace();
    return *open_;
  }
  // A group without actions vanishes together with any name it was given.
  void close() {
    if (open_ && !open_->actions.empty()) undo_.push_back(*open_);
    open_.reset();
  }

  std::vector<Group> undo_;
  std::vector<Group> redo_;
  std::optional<Group> open_;
  Group reverse_;
  int depth_ = 0;
  int disabled_ = 0;
  bool reversing_ = false;
};

// The manager under test, its handlers recording as the model's do.
struct Subject {
  // Declared before the manager so that it is destroyed after it; the manager holds a reference to
  // the queue.
  ManualMainQueue queue;
  UndoManager manager{queue};
  std::vector<std::shared_ptr<int>> targets;
  std::vector<std::string> calls;

  Subject() {
    // These owners outlive every removal, so a target's address stays usable after the manager has
    // dropped all its actions.
    for (int i = 0; i < 4; ++i) targets.push_back(std::make_shared<int>(i));
  }

  void registerAction(int target, int value, bool reversible) {
    // The handler captures `this`, so a Subject must stay where it was built. When run by undo or
    // redo it calls registerAction again, which lands in the group being built.
    manager.registerUndo(targets[target], [this, target, value, reversible] {
      calls.push_back(fmt::format("{}:{}", target, value));
      if (reversible) registerAction(target, -value, true);
    });
  }
};

// The order must match the weights of `pick`, whose result is cast to this type. The weights add
// up to 36, so each kind of registration comes up in about one step in six.
enum class Operation { registerPlain, registerReversible, name, begin, end, turn, undo, redo, disable, enable,
                       removeTarget, removeAll };

TEST(UndoManager, RandomScriptsBehaveAsTheModel) {
  // The fixed seed makes a failing script come back on the next run of the same build.
  std::mt19937 random(112);
  // Weighted towards registrations, turns, undos and redos.
  std::discrete_distribution<int> pick({6, 6, 3, 2, 2, 4, 5, 4, 1, 1, 1, 1});
  for (int script = 0; script < 2000; ++script) {
    Subject subject;
    ModelManager model;
    std::vector<std::string> lines;
    for (int step = 0; step < 40; ++step) {
      const auto operation = static_cast<Operation>(pick(random));
      const int target = static_cast<int>(random() % 4);
      // Starts at 1, because zero negated is still zero and a redo could not be told from its
      // undo.
      const int value = step + 1;
      const std::string name = fmt::format("n{}", step);
      // Noted before the operation runs, so the trace of a failure includes the step that caused
      // it.
      lines.push_back(fmt::format("{} {} {}", static_cast<int>(operation), target, value));
      switch (operation) {
        case Operation::registerPlain:
        case Operation::registerReversible: {
          const bool reversible = operation == Operation::registerReversible;
          subject.registerAction(target, value, reversible);
          model.registerAction({target, value, reversible});
          break;
        }
        case Operation::name:
          subject.manager.setActionName(name);
          model.setName(name);
          break;
        case Operation::begin:
          subject.manager.beginUndoGrouping();
          model.begin();
          break;
        case Operation::end:
          subject.manager.endUndoGrouping();
          model.end();
          break;
        case Operation::turn:
          // Runs the posted end of the turn; the model has no queue and is told directly.
          subject.queue.runUntilIdle();
          model.turn();
          break;
        case Operation::undo:
          subject.manager.undo();
          model.perform(true);
          break;
        case Operation::redo:
          subject.manager.redo();
          model.perform(false);
          break;
        case Operation::disable:
          subject.manager.disableUndoRegistration();
          model.disable();
          break;
        case Operation::enable:
          subject.manager.enableUndoRegistration();
          model.enable();
          break;
        case Operation::removeTarget:
          subject.manager.removeAllActions(subject.targets[target].get());
          model.removeTarget(target);
          break;
        case Operation::removeAll:
          subject.manager.removeAllActions();
          model.removeAll();
          break;
      }
      const UndoManager& manager = subject.manager;
      const std::vector<std::string> undo_names = model.undoNames();
      const std::vector<std::string> redo_names = model.redoNames();
      SCOPED_TRACE(fmt::format("script {}, operation target value:\n{}", script, fmt::join(lines, "\n")));
      // Checking after each step stops at the first difference, with the trace ending at the
      // operation responsible.
      ASSERT_EQ(manager.undoActionNames(), undo_names);
      ASSERT_EQ(manager.redoActionNames(), redo_names);
      ASSERT_EQ(subject.calls, model.calls);
      ASSERT_EQ(manager.undoActionName(), undo_names.empty() ? "" : undo_names.front());
      ASSERT_EQ(manager.redoActionName(), redo_names.empty() ? "" : redo_names.front());
      ASSERT_EQ(manager.canUndo(), model.canUndo());
      ASSERT_EQ(manager.canRedo(), model.canRedo());
      ASSERT_EQ(manager.isUndoRegistrationEnabled(), model.enabled());
      // Both flags must be down again whenever an undo or redo has returned.
      ASSERT_FALSE(manager.isUndoing() || manager.isRedoing());
    }
  }
}

}  // namespace
}  // namespace vorlix
