#pragma once

// A desktop whose keyboard and mouse the test plays: another program may
// already hold them or take them away, presses come when the test sends
// them, and the lock thread's heartbeat check runs every second on the main
// queue's clock, so a stall is a matter of virtual time.

#include <utility>

#include "base/MainQueue.h"
#include "platform/InputGrab.h"

namespace vorlix::testing {

class FakeInputGrab final : public InputGrab {
 public:
  explicit FakeInputGrab(MainQueue& queue) : queue_(queue) {}
  ~FakeInputGrab() override { queue_.cancel(check_); }

  void setHandlers(Handlers handlers) override { handlers_ = std::move(handlers); }
  std::expected<void, GrabRefusal> grab() override {
    if (!available) return std::unexpected(GrabRefusal::unavailable);
    if (heldElsewhere) return std::unexpected(GrabRefusal::alreadyGrabbed);
    held = true;
    last_beat_ = queue_.now();
    if (!check_) check_ = queue_.startTimer(std::chrono::seconds(1), true, [this] { checkHeartbeat(); });
    return {};
  }
  void release() override {
    held = false;
    queue_.cancel(check_);
    check_ = {};
  }
  bool isHeld() const override { return held; }
  void beat() override {
    if (!stallBeats) last_beat_ = queue_.now();
  }
  std::optional<std::string> fullScreenWindowOwner() const override { return fullScreenOwner; }

  bool available = true;
  // Another program holds a grab: the next grab is refused.
  bool heldElsewhere = false;
  bool held = false;
  // The main thread hangs: its beats never reach the lock thread.
  bool stallBeats = false;
  std::optional<std::string> fullScreenOwner;
  // Screens the lock thread locked after a stall.
  int screenLocks = 0;

  void press(LockedPress press) const { handlers_.pressed(press); }
  // Another program breaks the grab.
  void loseGrab() { held = false; }

 private:
  void checkHeartbeat() {
    if (!held || queue_.now() - last_beat_ < stallLimit) return;
    release();
    ++screenLocks;
    queue_.post([this] { handlers_.stalled(); });
  }

  MainQueue& queue_;
  Handlers handlers_;
  TimerId check_;
  std::chrono::steady_clock::time_point last_beat_;
};

}  // namespace vorlix::testing
