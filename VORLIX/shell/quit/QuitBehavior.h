#pragma once

// What quitting does with work still running in the background: ask which
// to stop, stop all of it, or leave it running. The user's standing choice
// is kept in the user defaults and edited by the settings. Main thread.

#include <cstdint>
#include <optional>
#include <string_view>

#include "base/Published.h"

namespace vorlix {

class Defaults;

enum class QuitWithRunningItemsBehavior : std::uint8_t { ask, stopAll, leaveRunning };

std::string_view rawValue(QuitWithRunningItemsBehavior behavior);
// None for a text that is no raw value; letter case counts.
std::optional<QuitWithRunningItemsBehavior> quitWithRunningItemsBehavior(std::string_view raw);

class QuitBehaviorPreference {
 public:
  static constexpr std::string_view defaultsKey = "vorlix.lifecycle.quitWithRunningItems";

  // Reads the stored choice: anything but a raw value, or nothing, is `ask`.
  explicit QuitBehaviorPreference(Defaults& defaults);
  QuitBehaviorPreference(const QuitBehaviorPreference&) = delete;
  QuitBehaviorPreference& operator=(const QuitBehaviorPreference&) = delete;

  // Over the standard defaults; made on first use, living for the process.
  static QuitBehaviorPreference& shared();

  QuitWithRunningItemsBehavior behavior() const { return behavior_.get(); }
  // Stores the choice at once.
  void setBehavior(QuitWithRunningItemsBehavior behavior);
  Connection observe(std::function<void(const QuitWithRunningItemsBehavior&)> observer) {
    return behavior_.observe(std::move(observer));
  }

 private:
  Defaults& defaults_;
  Published<QuitWithRunningItemsBehavior> behavior_;
};

}  // namespace vorlix
