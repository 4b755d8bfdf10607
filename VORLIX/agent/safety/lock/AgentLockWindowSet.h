#pragma once

// The lock windows, one per screen, as the input lock drives them: shown and
// kept in step with the screens, raised above everything, one of them made
// the keyboard's for the password field, and gone at disarming. They read
// what they show from the lock's published state. Main thread.

#include <vector>

namespace vorlix {

class AgentLockWindowSet {
 public:
  virtual ~AgentLockWindowSet() = default;

  // One window per screen, shown; windows of screens gone are closed.
  virtual void sync() = 0;
  virtual void setRaised(bool raised) = 0;
  virtual bool isRaised() const = 0;
  // Gives one window the keyboard, for the password field; false when none
  // could take it.
  virtual bool makeKeyForAuth() = 0;
  virtual void resignFirstResponders() = 0;
  virtual void tearDown() = 0;
  virtual bool contains(long windowNumber) const = 0;
  // The numbers of the lock windows on screen, in their order.
  virtual std::vector<long> visibleWindows() const = 0;
};

}  // namespace vorlix
