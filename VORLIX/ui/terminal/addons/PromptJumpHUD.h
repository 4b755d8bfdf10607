#pragma once

// The short-lived indicator of a jump to the previous or next shell prompt,
// centred near the top of the pane: it fades in, stays 0.9 seconds and
// fades out. A newer jump over the same pane takes the older indicator
// away at once, so at most one shows per pane.

#include "base/MainQueue.h"
#include "ui/terminal/addons/FloatingSurfacePill.h"

namespace vorlix::ui {

class PromptJumpHUD final : public FloatingSurfacePill {
 public:
  enum class Direction { previous, next };

  static constexpr int topOffset = 22;
  static constexpr std::chrono::milliseconds fadeIn{120};
  static constexpr std::chrono::milliseconds shown{900};
  static constexpr std::chrono::milliseconds fadeOut{180};

  explicit PromptJumpHUD(Direction direction);

  // Shows the indicator of `direction` over the pane of `surfaceView`,
  // whether or not the jump itself succeeded.
  static void present(Direction direction, QWidget& surfaceView);

  // Fades in, then ends the indicator `shown` later on the main queue.
  void show(std::chrono::milliseconds duration) override;

  Direction direction() const { return direction_; }
  bool dismissTimerPending() const { return static_cast<bool>(dismiss_timer_); }
  Readout readout() const override;

 private:
  void dismissTimerFired();
  void cancelDismissTimer();

  Direction direction_;
  TimerId dismiss_timer_;
};

}  // namespace vorlix::ui
