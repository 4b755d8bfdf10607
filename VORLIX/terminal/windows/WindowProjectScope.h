#pragma once

// The project, and the workspace of it, that a terminal window belongs to.
// Unlike a Published value every assignment is announced, the same value
// again too, just before it is stored; a subscriber gets the current value
// at once. Subscribers that want only changes drop repeats themselves.
// Main thread.

#include <functional>
#include <optional>
#include <utility>

#include "base/Connection.h"
#include "base/Signal.h"
#include "base/UUID.h"

namespace vorlix {

class WindowProjectScope {
 public:
  template <class T>
  class Announced {
   public:
    const T& get() const { return value_; }
    void set(T value) {
      announced_.emit(value);
      value_ = std::move(value);
    }
    Connection subscribe(std::function<void(const T&)> subscriber) {
      subscriber(value_);
      return announced_.connect(std::move(subscriber));
    }

   private:
    T value_{};
    Signal<const T&> announced_;
  };

  explicit WindowProjectScope(std::optional<UUID> project = std::nullopt,
                              std::optional<UUID> workspace = std::nullopt) {
    projectId.set(project);
    workspaceId.set(workspace);
  }
  WindowProjectScope(const WindowProjectScope&) = delete;
  WindowProjectScope& operator=(const WindowProjectScope&) = delete;

  // None: the window belongs to no project.
  Announced<std::optional<UUID>> projectId;
  // None: the project's own checkout.
  Announced<std::optional<UUID>> workspaceId;
};

}  // namespace vorlix
