#pragma once

// The spinner of a tab's running command appears only once the command has
// run for 3 seconds. One one-shot timer on the main queue waits out the
// rest of the delay; a new start time restarts it, none clears the spinner
// at once. Main thread.

#include <chrono>
#include <functional>
#include <optional>

#include "base/Date.h"
#include "base/MainQueue.h"

namespace vorlix {

class TabSpinnerDelay {
 public:
  static constexpr std::chrono::seconds delay{3};

  // What a command that has run `elapsed` seconds (none: no command) shows
  // now, and after how many more seconds the spinner is due.
  struct Decision {
    bool eligible = false;
    std::optional<double> timerIn = {};

    friend bool operator==(const Decision&, const Decision&) = default;
  };
  static Decision decide(std::optional<double> elapsed);

  // `changed` runs after every change of `spinnerEligible()`.
  TabSpinnerDelay(MainQueue& queue, std::function<void()> changed);
  ~TabSpinnerDelay();
  TabSpinnerDelay(const TabSpinnerDelay&) = delete;
  TabSpinnerDelay& operator=(const TabSpinnerDelay&) = delete;

  void updateSpinnerEligibility(std::optional<Date> runningSince);
  void cancelSpinnerDelay();

  bool spinnerEligible() const { return eligible_; }
  bool timerPending() const { return static_cast<bool>(timer_); }

 private:
  void setEligible(bool eligible);

  MainQueue& queue_;
  std::function<void()> changed_;
  bool eligible_ = false;
  TimerId timer_;
};

}  // namespace vorlix
