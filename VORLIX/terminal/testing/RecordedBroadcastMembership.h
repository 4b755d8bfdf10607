#pragma once

// A broadcast membership that keeps its set in a list and publishes each
// change, as the real one does; installed while it lives.

#include <algorithm>
#include <vector>

#include "terminal/windows/BroadcastMembership.h"

namespace vorlix::testing {

class RecordedBroadcastMembership final : public BroadcastMembership {
 public:
  RecordedBroadcastMembership() { BroadcastMembership::install(this); }
  ~RecordedBroadcastMembership() override { BroadcastMembership::install(nullptr); }
  RecordedBroadcastMembership(const RecordedBroadcastMembership&) = delete;
  RecordedBroadcastMembership& operator=(const RecordedBroadcastMembership&) = delete;

  bool isBroadcasting(const BaseTerminalController& controller) const override {
    return std::ranges::find(members, &controller) != members.end();
  }
  std::vector<BaseTerminalController*> controllers() const override { return members; }
  void setBroadcasting(BaseTerminalController& controller, bool on) override {
    std::erase(members, &controller);
    if (on) members.push_back(&controller);
    changed.emit();
  }
  void remove(const BaseTerminalController& controller) override {
    std::erase(members, &controller);
    changed.emit();
  }

  std::vector<BaseTerminalController*> members;
};

}  // namespace vorlix::testing
