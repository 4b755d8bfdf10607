/*
 * Keeps one planner for the process and passes restore requests on to it; installing another
 * replaces it for later requests.
 */
#include "bridge/ClaudeResumePlan.h"

#include "base/MainThread.h"

namespace vorlix::ClaudeResumePlan {

namespace {

// Starts empty on first use and is shared without a lock, hence the main thread checks.
Planner& installed() {
  static Planner planner;
  return planner;
}

}  // namespace

std::optional<Plan> restored(const std::optional<std::string>& sessionId,
                             const std::optional<std::string>& sessionDirectory,
                             const std::optional<std::string>& workingDirectory) {
  assertMainThread("ClaudeResumePlan::restored");
  const Planner& planner = installed();
  // Calling an empty std::function would throw.
  return planner ? planner(sessionId, sessionDirectory, workingDirectory) : std::nullopt;
}

void install(Planner planner) {
  assertMainThread("ClaudeResumePlan::install");
  installed() = std::move(planner);
}

}  // namespace vorlix::ClaudeResumePlan
