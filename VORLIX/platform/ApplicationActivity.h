#pragma once

// Whether the application is the one the user is working in: active while
// one of its windows has the keyboard focus. Work that only matters to a
// user looking at the windows (periodic refreshes) runs while it is active.
// The GUI installs its own while it lives, tests a fake; without one the
// application reads as inactive.

#include "base/Published.h"

namespace vorlix {

class ApplicationActivity {
 public:
  virtual ~ApplicationActivity() = default;
  ApplicationActivity(const ApplicationActivity&) = delete;
  ApplicationActivity& operator=(const ApplicationActivity&) = delete;

  // Published on each change, on the main thread.
  Published<bool>& isActive() { return active_; }
  const Published<bool>& isActive() const { return active_; }

  // The installed service or null, and installing one or none.
  static ApplicationActivity* installed();
  static void install(ApplicationActivity* activity);

 protected:
  explicit ApplicationActivity(bool active = false) : active_(active) {}

  void setActive(bool active) { active_.set(active); }

 private:
  Published<bool> active_;
};

}  // namespace vorlix
