#pragma once

// What the application knows of its own crashes: this build keeps no launch
// records, so recording a launch or an uncaught exception and taking the
// reports of unclean exits are unavailable (said once in the log). Safe
// mode is on exactly when the launch asked for it, and then holds back the
// optional subsystems that ask. Main thread, but for the exception record.

#include <cstdint>
#include <expected>
#include <string>
#include <string_view>
#include <vector>

namespace vorlix {

class AppCrashSentinel {
 public:
  enum class Unavailable : std::uint8_t { notInThisBuild };

  explicit AppCrashSentinel(bool safeModeRequested) : safe_mode_(safeModeRequested) {}

  std::expected<void, Unavailable> recordLaunch();
  // From the terminate handler, on whichever thread ends the process.
  std::expected<void, Unavailable> recordUncaughtException(std::string_view description);
  std::expected<std::vector<std::string>, Unavailable> takeUncleanReports();

  bool safeMode() const { return safe_mode_; }
  // Logs that safe mode is active, when it is.
  void logSafeMode() const;
  // False in safe mode, logging which subsystem stays off.
  bool allowsOptionalSubsystem(std::string_view name) const;

 private:
  bool safe_mode_;
};

}  // namespace vorlix
