#pragma once

// One pane-activity summary per window controller, made on first lookup.
// An entry whose controller closed stays until a lookup misses, which drops
// every such entry; a new controller at a reused address gets a new
// activity. Main thread.

#include <map>
#include <memory>

#include "terminal/runtime/TabPaneActivity.h"

namespace vorlix {

class BaseTerminalController;

class TabPaneActivityRegistry {
 public:
  static TabPaneActivityRegistry& shared();

  // The controller's activity; a new one is recomputed before it is given.
  std::shared_ptr<TabPaneActivity> activity(const std::shared_ptr<BaseTerminalController>& controller);

 private:
  struct Entry {
    std::weak_ptr<BaseTerminalController> controller;
    std::shared_ptr<TabPaneActivity> activity;
  };

  std::map<const BaseTerminalController*, Entry> entries_;
};

}  // namespace vorlix
