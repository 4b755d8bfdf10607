#pragma once

// What the application knows of its own crashes: this build keeps no launch
// records, so recording a launch or an uncaught exception and taking the
// reports of unclean exits are unavailable (said once in the log). Safe
// mode is on exactly when the launch asked for it, and then holds back the
// optional subsystems that ask. Main thread, but for the exception record.

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Date.h"

namespace vorlix {

class AppCrashSentinel {
 public:
  enum class Unavailable : std::uint8_t { notInThisBuild };

  // An earlier run that ended without quitting.
  struct Report {
    int pid = 0;
    std::string version;
    std::optional<Date> launchedAt;
    // Why it ended, when the run could record it.
    std::optional<std::string> reason;
    std::optional<std::string> reportPath;
    bool reachedUsableWindow = false;
    // From the core's crash dump, when one matched.
    std::optional<std::string> nativeFrame;
    std::optional<std::string> nativeBinaryUUID;
    std::vector<std::string> nativeAppFrames;

    // "A previous session" or "The session started <ISO 8601>", then
    // " ended unexpectedly: <reason>" or " ended unexpectedly.".
    std::string summary() const;
  };

  explicit AppCrashSentinel(bool safeModeRequested) : safe_mode_(safeModeRequested) {}

  std::expected<void, Unavailable> recordLaunch();
  // From the terminate handler, on whichever thread ends the process.
  std::expected<void, Unavailable> recordUncaughtException(std::string_view description);
  // The reports of earlier runs, their files removed when `remove`.
  std::expected<std::vector<Report>, Unavailable> takeUncleanReports(bool remove);

  bool safeMode() const { return safe_mode_; }
  // Logs that safe mode is active, when it is.
  void logSafeMode() const;
  // False in safe mode, logging which subsystem stays off.
  bool allowsOptionalSubsystem(std::string_view name) const;

 private:
  bool safe_mode_;
};

}  // namespace vorlix
