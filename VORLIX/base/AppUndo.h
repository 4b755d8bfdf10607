#pragma once

// A change of state registered as a reversible pair of values: undoing puts
// the old value back and registers the redo, redoing puts the new one back
// and registers the undo again, always under the same action name. The
// undo manager holds the target, in a box, for as long as a step for it is
// registered.

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

#include "base/MainThread.h"
#include "base/UndoManager.h"

namespace vorlix::AppUndo {

template <class Target>
class Box {
 public:
  explicit Box(Target boxed) : target(std::move(boxed)) {}

  Target target;
};

namespace detail {

template <class Target, class Value>
using Apply = std::function<void(Target&, const Value&)>;

template <class Target, class Value>
void registerPair(UndoManager& manager, std::shared_ptr<Box<Target>> box, std::string action_name, Value restored,
                  Value replaced, Apply<Target, Value> apply) {
  manager.setActionName(action_name);
  std::shared_ptr<void> step_target = box;
  // The manager calls the handler; the handler's own copy of the box is its
  // next step's target.
  manager.registerUndo(std::move(step_target), [&manager, box = std::move(box), action_name = std::move(action_name),
                                                restored = std::move(restored), replaced = std::move(replaced),
                                                apply = std::move(apply)] {
    assertMainThread("AppUndo");
    apply(box->target, restored);
    registerPair(manager, box, action_name, replaced, restored, apply);
  });
}

}  // namespace detail

// Records that `target` went from `old_value` to `new_value`; `apply` sets a
// target's state to a value. (`register` itself is a keyword.)
template <class Target, class Value>
void registerChange(UndoManager& manager, Target target, std::string action_name, Value old_value, Value new_value,
                    std::type_identity_t<detail::Apply<Target, Value>> apply) {
  detail::registerPair(manager, std::make_shared<Box<Target>>(std::move(target)), std::move(action_name),
                       std::move(old_value), std::move(new_value), std::move(apply));
}

}  // namespace vorlix::AppUndo
