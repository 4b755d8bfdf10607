/*
 * Turns hover changes into a delayed show and an immediate hide through the row's hooks, and keeps
 * the anchor mounted briefly after a leave.
 */
#include "terminal/sidebar/SidebarHoverPreviewModifier.h"

#include <utility>

#include "base/MainThread.h"

namespace vorlix {

SidebarHoverPreviewModifier::SidebarHoverPreviewModifier(std::chrono::nanoseconds delay, Hooks hooks, MainQueue& queue)
    : hooks_(std::move(hooks)), queue_(queue), debouncer_(delay, queue) {}

// The waiting callback captures this, so it must not outlive the row.
SidebarHoverPreviewModifier::~SidebarHoverPreviewModifier() { queue_.cancel(unmount_); }

void SidebarHoverPreviewModifier::hoverChanged(bool isHovering) {
  assertMainThread("SidebarHoverPreviewModifier::hoverChanged");
  hovering_ = isHovering;
  ++generation_;
  if (isHovering) {
    anchorMounted_ = true;
    debouncer_.schedule([this] { showIfStillHovering(); });
    return;
  }
  // Returning to the row raises the generation, so the callback of this leave then keeps the
  // anchor.
  const std::uint64_t left = generation_;
  // An earlier wait would find a newer generation anyway.
  queue_.cancel(unmount_);
  unmount_ = queue_.postAfter(unmountDelay, [this, left] {
    unmount_ = {};
    if (generation_ == left) anchorMounted_ = false;
  });
  debouncer_.cancel();
  hooks_.hide(token_);
}

void SidebarHoverPreviewModifier::rowDisappeared() {
  assertMainThread("SidebarHoverPreviewModifier::rowDisappeared");
  anchorMounted_ = false;
  debouncer_.cancel();
  hooks_.hide(token_);
}

void SidebarHoverPreviewModifier::showIfStillHovering() {
  // Both are checked again because either may have changed during the delay.
  if (!hovering_ || !anchorMounted_) return;
  hooks_.show(token_);
}

}  // namespace vorlix
