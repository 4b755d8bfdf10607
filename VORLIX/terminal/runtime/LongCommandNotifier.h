#pragma once

// The notice of a command that ran at least the threshold: "<command>
// finished" with how long it ran, grouped under the pane's project and
// held back in quiet hours like the application's other notices. The
// threshold is kept as JSON under "vorlix.longCommand.thresholdSeconds";
// a plain number an earlier version stored there is rewritten as JSON the
// first time the notifier is made. Main thread.

#include <string>
#include <string_view>

#include "base/CodableUserDefaultsStore.h"
#include "base/Defaults.h"
#include "base/UUID.h"

namespace vorlix {

class LongCommandNotifier {
 public:
  static constexpr std::string_view thresholdKey = "vorlix.longCommand.thresholdSeconds";
  static constexpr double defaultThresholdSeconds = 30;
  static constexpr std::string_view category = "VORLIX.longCommandFinished";

  // Over `defaults`; migrates the threshold's stored form.
  explicit LongCommandNotifier(Defaults& defaults);
  LongCommandNotifier(const LongCommandNotifier&) = delete;
  LongCommandNotifier& operator=(const LongCommandNotifier&) = delete;

  // Over the standard defaults, made on first use.
  static LongCommandNotifier& shared();

  // The stored threshold when it is above 0, else 30 seconds.
  double thresholdSeconds() const;
  // Stores at least one second; not a number stores one.
  void setThresholdSeconds(double seconds);

  // For a command that ran at least the threshold, as the caller checked.
  void notify(std::string_view command, const UUID& surfaceId, double duration);

  bool permissionRequested = false;

 private:
  void migrateThreshold();

  Defaults& defaults_;
  CodableUserDefaultsStore<double> threshold_store_;
};

}  // namespace vorlix
