/*
 * Decides when the size label shows by comparing the current size with the last one counted as
 * seen. A new size restarts a wait, and when that runs out record() makes the size the seen one,
 * which hides the label. The setters other than setDuration, both timers and the posted record all
 * end in evaluate(), the one place that sets `shown`.
 */
#include "bridge/ResizeLabelModel.h"

#include <algorithm>
#include <memory>

#include "base/MainThread.h"

namespace vorlix {
namespace {

constexpr std::chrono::milliseconds readyDelay{500};
constexpr std::chrono::milliseconds focusGrace{500};

}  // namespace

ResizeLabelModel::ResizeLabelModel(MainQueue& queue)
    : queue_(queue), alive_(std::make_shared<ResizeLabelModel*>(this)) {
  assertMainThread("ResizeLabelModel::ResizeLabelModel");
  ready_timer_ = queue_.postAfter(readyDelay, [this] {
    ready_timer_ = {};
    ready_ = true;
    evaluate();
  });
}

ResizeLabelModel::~ResizeLabelModel() {
  // Both timers capture a bare `this`, so they must not outlive the model.
  queue_.cancel(ready_timer_);
  queue_.cancel(wait_timer_);
}

void ResizeLabelModel::setOverlay(ConfigTypes::ResizeOverlay overlay) {
  overlay_ = overlay;
  evaluate();
}

void ResizeLabelModel::setDuration(std::chrono::milliseconds duration) {
  // Applies from the next size change; a wait already running keeps its length.
  duration_ = std::clamp(duration, std::chrono::milliseconds(0), longestDuration);
}

void ResizeLabelModel::setFocusInstant(std::optional<Instant> instant) {
  focus_instant_ = instant;
  evaluate();
}

void ResizeLabelModel::setGeometrySize(Size size) {
  if (geometry_size_ == size) return;
  geometry_size_ = size;
  // Before evaluate(), so that a size set before the label is ready is already recorded when the
  // two sizes are compared.
  restartWait();
  evaluate();
}

std::string ResizeLabelModel::text(std::uint16_t columns, std::uint16_t rows) {
  return std::to_string(columns) + " \u2A2F " + std::to_string(rows);
}

// Before the label is ready a size counts as seen at once; after, only when
// it held for the whole duration.
void ResizeLabelModel::restartWait() {
  queue_.cancel(std::exchange(wait_timer_, {}));
  if (!ready_) return record();
  wait_timer_ = queue_.postAfter(duration_, [this] {
    wait_timer_ = {};
    record();
  });
}

void ResizeLabelModel::record() {
  last_size_ = geometry_size_;
  evaluate();
}

void ResizeLabelModel::evaluate() {
  // With no size seen yet this counts as a change.
  const bool changed = !(last_size_ && last_size_ == geometry_size_);
  if (!ready_ || !changed) return shown.set(false);
  if (focus_instant_ && queue_.now() - *focus_instant_ < focusGrace) {
    // Several evaluations within the grace post a single record; the flag is cleared when that
    // record runs.
    if (!std::exchange(grace_record_pending_, true)) {
      queue_.post([weak = std::weak_ptr(alive_)] {
        if (const auto alive = weak.lock()) {
          (*alive)->grace_record_pending_ = false;
          (*alive)->record();
        }
      });
    }
    return shown.set(false);
  }
  switch (overlay_) {
    case ConfigTypes::ResizeOverlay::always:
      return shown.set(true);
    case ConfigTypes::ResizeOverlay::never:
      return shown.set(false);
    case ConfigTypes::ResizeOverlay::after_first:
      // Stays hidden until some size has been recorded.
      return shown.set(last_size_.has_value());
  }
}

}  // namespace vorlix
