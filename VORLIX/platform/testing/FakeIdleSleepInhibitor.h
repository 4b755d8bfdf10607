#pragma once

// An idle-sleep inhibitor that holds, or fails with the error the test sets.

#include <optional>

#include "platform/IdleSleepInhibitor.h"

namespace vorlix::testing {

class FakeIdleSleepInhibitor final : public IdleSleepInhibitor {
 public:
  std::expected<void, std::string> hold(std::string_view why) override {
    if (failure) return std::unexpected(*failure);
    held = true;
    name = why;
    return {};
  }
  void release() override { held = false; }
  bool isHeld() const override { return held; }

  std::optional<std::string> failure;
  bool held = false;
  std::string name;
};

}  // namespace vorlix::testing
