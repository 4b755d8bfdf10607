#pragma once

// A desktop whose key grabs the test plays: grab requests wait until the
// test answers them, keys another program holds are refused, and key
// presses and keymap changes come when the test sends them.

#include <algorithm>
#include <utility>

#include "platform/GlobalKeyGrabber.h"

namespace vorlix::testing {

class FakeGlobalKeyGrabber final : public GlobalKeyGrabber {
 public:
  explicit FakeGlobalKeyGrabber(bool available = true) : available_(available) {}

  bool isAvailable() const override { return available_; }
  void setHandlers(Handlers handlers) override { handlers_ = std::move(handlers); }
  void grab(std::vector<KeyGrab> keys, std::function<void(std::vector<KeyGrab>)> done) override {
    ++requests;
    pending_.push_back({std::move(keys), std::move(done)});
  }
  void ungrab(const std::vector<KeyGrab>& keys) override {
    std::erase_if(held, [&](const KeyGrab& grab) { return std::ranges::find(keys, grab) != keys.end(); });
  }

  // Another program holds these keys, or none.
  std::vector<KeyGrab> heldElsewhere;
  // The grabs in place.
  std::vector<KeyGrab> held;
  // Grab requests made.
  int requests = 0;

  bool hasPendingRequest() const { return !pending_.empty(); }
  // Answers the oldest request: every key not held elsewhere is grabbed.
  void answer() {
    auto [keys, done] = std::move(pending_.front());
    pending_.erase(pending_.begin());
    std::vector<KeyGrab> refused;
    for (const KeyGrab& key : keys) {
      if (std::ranges::find(heldElsewhere, key) != heldElsewhere.end()) {
        refused.push_back(key);
      } else if (std::ranges::find(held, key) == held.end()) {
        held.push_back(key);
      }
    }
    done(std::move(refused));
  }
  void answerAll() {
    while (hasPendingRequest()) answer();
  }
  void press(const GrabbedKeyPress& key) const { handlers_.keyPressed(key); }
  void changeKeymap() const { handlers_.keymapChanged(); }

 private:
  struct Request {
    std::vector<KeyGrab> keys;
    std::function<void(std::vector<KeyGrab>)> done;
  };

  bool available_;
  Handlers handlers_;
  std::vector<Request> pending_;
};

}  // namespace vorlix::testing
