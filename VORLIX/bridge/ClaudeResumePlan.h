#pragma once

// The resumption of an outside coding agent's session in a restored pane,
// as the session store plans it from what the pane saved. Until the store
// installs its planner no pane gets a plan. Main thread.

#include <functional>
#include <optional>
#include <string>
#include <utility>

namespace vorlix::ClaudeResumePlan {

// The session's identifier and the directory to resume it in.
using Plan = std::pair<std::string, std::string>;
using Planner = std::function<std::optional<Plan>(const std::optional<std::string>& sessionId,
                                                  const std::optional<std::string>& sessionDirectory,
                                                  const std::optional<std::string>& workingDirectory)>;

std::optional<Plan> restored(const std::optional<std::string>& sessionId,
                             const std::optional<std::string>& sessionDirectory,
                             const std::optional<std::string>& workingDirectory);
// An empty planner puts back the one that plans nothing.
void install(Planner planner);

}  // namespace vorlix::ClaudeResumePlan
