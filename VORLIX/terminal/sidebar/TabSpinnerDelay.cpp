/*
 * Turns a command's start time into spinner eligibility. Each update first cancels the pending
 * timer, so at most one waits at a time, and then applies the pure decision at once, starting a
 * timer only for the time left. The destructor cancels too, because the timer's callback captures
 * this object.
 */
#include "terminal/sidebar/TabSpinnerDelay.h"

namespace vorlix {

TabSpinnerDelay::Decision TabSpinnerDelay::decide(std::optional<double> elapsed) {
  if (!elapsed) return {};
  const double wait = static_cast<double>(delay.count());
  if (*elapsed >= wait) return {.eligible = true};
  // A command that has run 1.2 seconds gets a timer for the remaining 1.8.
  return {.eligible = false, .timerIn = wait - *elapsed};
}

TabSpinnerDelay::TabSpinnerDelay(MainQueue& queue, std::function<void()> changed)
    : queue_(queue), changed_(std::move(changed)) {}

TabSpinnerDelay::~TabSpinnerDelay() { cancelSpinnerDelay(); }

void TabSpinnerDelay::updateSpinnerEligibility(std::optional<Date> runningSince) {
  cancelSpinnerDelay();
  std::optional<double> elapsed;
  if (runningSince) elapsed = Date::fromTimePoint(queue_.wallNow()).secondsSince1970() - runningSince->secondsSince1970();
  const Decision decision = decide(elapsed);
  setEligible(decision.eligible);
  if (!decision.timerIn) return;
  const auto wait = std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::duration<double>(*decision.timerIn));
  timer_ = queue_.postAfter(wait, [this] {
    // Cleared before the change is announced, so that a callback asking timerPending() already
    // gets false.
    timer_ = {};
    setEligible(true);
  });
}

void TabSpinnerDelay::cancelSpinnerDelay() {
  if (!timer_) return;
  queue_.cancel(timer_);
  timer_ = {};
}

void TabSpinnerDelay::setEligible(bool eligible) {
  if (eligible_ == eligible) return;
  eligible_ = eligible;
  if (changed_) changed_();
}

}  // namespace vorlix
