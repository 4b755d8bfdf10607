#pragma once

// Lock windows without a display: one window per screen the test sets, or
// none, and a keyboard focus that can be refused.

#include <algorithm>
#include <numeric>

#include "agent/safety/lock/AgentLockWindowSet.h"

namespace vorlix::testing {

class FakeLockWindowSet final : public AgentLockWindowSet {
 public:
  void sync() override {
    windows.resize(std::size_t(screens));
    std::iota(windows.begin(), windows.end(), 1L);
  }
  void setRaised(bool isRaised) override { raised = isRaised; }
  bool isRaised() const override { return raised; }
  bool makeKeyForAuth() override {
    keyed = canTakeKeyboard && !windows.empty();
    return keyed;
  }
  void resignFirstResponders() override { keyed = false; }
  void tearDown() override {
    windows.clear();
    keyed = false;
  }
  bool contains(long windowNumber) const override { return std::ranges::find(windows, windowNumber) != windows.end(); }
  std::vector<long> visibleWindows() const override { return windows; }

  int screens = 1;
  bool canTakeKeyboard = true;
  std::vector<long> windows;
  bool raised = true;
  bool keyed = false;
};

}  // namespace vorlix::testing
