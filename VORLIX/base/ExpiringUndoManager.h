#pragma once

// The application's undo manager: an UndoManager whose expiring steps leave
// both stacks by themselves once their time is up, and with every removal
// of their objects' steps. The object an expiring step acts on is held
// weakly; undoing the step after the object went does nothing.

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <type_traits>

#include "base/ExpiringTarget.h"
#include "base/UndoManager.h"

namespace vorlix {

class ExpiringUndoManager : public UndoManager {
 public:
  explicit ExpiringUndoManager(MainQueue& queue = MainQueue::shared());
  ~ExpiringUndoManager() override;

  // Nothing is registered for a duration of 0 or less, nor while registration
  // is disabled. Callers name the step as usual.
  template <class T>
  void registerExpiringUndo(const std::shared_ptr<T>& target, std::chrono::nanoseconds duration,
                            std::type_identity_t<std::function<void(T&)>> handler) {
    registerExpiring(target, duration, [handler = std::move(handler)](const std::shared_ptr<void>& object) {
      handler(*std::static_pointer_cast<T>(object));
    });
  }

  // Also forget every expiring step.
  void removeAllActions() override;
  // Also ends the expiring steps of `target` and those whose objects are gone.
  void removeAllActions(const void* target) override;

 private:
  friend class ExpiringTarget;

  void registerExpiring(std::shared_ptr<void> target, std::chrono::nanoseconds duration,
                        std::function<void(const std::shared_ptr<void>&)> handler);
  // Takes an ended step off the stacks and out of the live ones.
  void forget(const ExpiringTarget& expiring);
  // Lets go of a live step; the step goes when nothing else holds it.
  void release(const void* expiring);

  MainQueue& queue_;
  // The live steps by identity.
  std::map<const void*, std::shared_ptr<ExpiringTarget>> expiring_targets_;
  std::shared_ptr<ExpiringUndoManager*> self_;
};

}  // namespace vorlix
