#pragma once

// One feature's controllers, one per pane, kept in step with the panes a
// sync lists. A pane is known by its object's identity, which outlives its
// address: a new pane made where a gone one lay is another pane.

#include <concepts>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <utility>

#include "bridge/SurfaceViewModel.h"
#include "terminal/addons/PerSurfaceController.h"
#include "terminal/windows/PaneAddOns.h"

namespace vorlix {

template <std::derived_from<PerSurfaceController> Controller>
class PerSurfaceRegistry final : public PaneAddOnRegistry {
 public:
  using Make = std::function<std::shared_ptr<Controller>(const std::shared_ptr<SurfaceViewModel>&)>;
  using Controllers = std::map<std::weak_ptr<SurfaceViewModel>, std::shared_ptr<Controller>, std::owner_less<>>;

  explicit PerSurfaceRegistry(Make make) : make(std::move(make)) {}

  // Tears down and drops the controllers of panes not listed, then, in list
  // order, refreshes the controller of each listed pane or makes one.
  void sync(const PaneList& surfaces) override {
    const std::set<std::weak_ptr<SurfaceViewModel>, std::owner_less<>> listed(surfaces.begin(), surfaces.end());
    for (auto entry = controllers.begin(); entry != controllers.end();) {
      if (listed.contains(entry->first)) {
        ++entry;
        continue;
      }
      if (entry->second) entry->second->teardown();
      entry = controllers.erase(entry);
    }
    for (const std::shared_ptr<SurfaceViewModel>& surface : surfaces) {
      if (const auto known = controllers.find(surface); known != controllers.end()) {
        if (known->second) known->second->refresh();
      } else {
        controllers.emplace(surface, make(surface));
      }
    }
  }

  Controllers controllers;
  Make make;
};

}  // namespace vorlix
