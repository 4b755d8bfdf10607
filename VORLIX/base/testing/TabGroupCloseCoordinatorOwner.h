#pragma once

// A window controller of tests and tools that owns a close coordinator and
// nothing else; registered under its window while it lives.

#include "base/MainQueue.h"
#include "base/TabGroupCloseCoordinator.h"
#include "base/WindowId.h"

namespace vorlix::testing {

class TabGroupCloseCoordinatorOwner final : public TabGroupCloseCoordinator::Controller {
 public:
  TabGroupCloseCoordinatorOwner(WindowId window, MainQueue& queue) : Controller(window), coordinator_(queue) {}
  TabGroupCloseCoordinator& tabGroupCloseCoordinator() override { return coordinator_; }

 private:
  TabGroupCloseCoordinator coordinator_;
};

}  // namespace vorlix::testing
