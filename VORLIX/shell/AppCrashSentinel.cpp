#include "shell/AppCrashSentinel.h"

#include <mutex>

#include "base/Logger.h"

namespace vorlix {
namespace {

constexpr Logger sentinel_log{"AppCrashSentinel"};

std::unexpected<AppCrashSentinel::Unavailable> unavailable() {
  static std::once_flag said;
  std::call_once(said, [] { sentinel_log.info("crash sentinel records are not available in this build"); });
  return std::unexpected(AppCrashSentinel::Unavailable::notInThisBuild);
}

}  // namespace

std::expected<void, AppCrashSentinel::Unavailable> AppCrashSentinel::recordLaunch() { return unavailable(); }

std::expected<void, AppCrashSentinel::Unavailable> AppCrashSentinel::recordUncaughtException(std::string_view) {
  return unavailable();
}

std::expected<std::vector<AppCrashSentinel::Report>, AppCrashSentinel::Unavailable>
AppCrashSentinel::takeUncleanReports(bool /*remove*/) {
  return unavailable();
}

std::string AppCrashSentinel::Report::summary() const {
  std::string text = launchedAt ? "The session started " + launchedAt->iso8601() : "A previous session";
  return text + (reason ? " ended unexpectedly: " + *reason : " ended unexpectedly.");
}

// Without launch records no earlier launch is known to have failed.
void AppCrashSentinel::logSafeMode() const {
  if (safe_mode_) sentinel_log.notice("Safe mode active: {} previous launch(es) never reached a usable window", 0);
}

bool AppCrashSentinel::allowsOptionalSubsystem(std::string_view name) const {
  if (safe_mode_) sentinel_log.notice("Skipping optional subsystem in safe mode: {}", name);
  return !safe_mode_;
}

}  // namespace vorlix
