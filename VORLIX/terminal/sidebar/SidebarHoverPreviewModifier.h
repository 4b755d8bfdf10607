#pragma once

// A row's side of the hover bubble: the pointer resting on the row for
// `delay` shows the row's bubble, leaving the row or the row going away
// takes it down. The row's anchor stays mounted while hovered and 0.4 s
// after the pointer left, unless the pointer came back. Main thread.

#include <chrono>
#include <cstdint>
#include <functional>

#include "base/Debouncer.h"
#include "base/MainQueue.h"
#include "base/UUID.h"

namespace vorlix {

class SidebarHoverPreviewModifier {
 public:
  struct Hooks {
    // Show this row's bubble now, with `token` as its owner.
    std::function<void(const UUID& token)> show;
    // Hide the bubble if `token` owns it.
    std::function<void(const UUID& token)> hide;
  };

  static constexpr std::chrono::milliseconds unmountDelay{400};

  SidebarHoverPreviewModifier(std::chrono::nanoseconds delay, Hooks hooks, MainQueue& queue = MainQueue::shared());
  ~SidebarHoverPreviewModifier();
  SidebarHoverPreviewModifier(const SidebarHoverPreviewModifier&) = delete;
  SidebarHoverPreviewModifier& operator=(const SidebarHoverPreviewModifier&) = delete;

  void hoverChanged(bool isHovering);
  // The row left the screen: nothing of it stays up or waits.
  void rowDisappeared();

  bool hovering() const { return hovering_; }
  bool anchorMounted() const { return anchorMounted_; }
  // One more at each hover change, wrapping around.
  std::uint64_t hoverGeneration() const { return generation_; }
  const UUID& token() const { return token_; }

 private:
  void showIfStillHovering();

  Hooks hooks_;
  MainQueue& queue_;
  Debouncer debouncer_;
  UUID token_;
  bool hovering_ = false;
  bool anchorMounted_ = false;
  std::uint64_t generation_ = 0;
  TimerId unmount_;
};

}  // namespace vorlix
