/*
 * Callers need no check before offering a call: the query answers false for any chat and both
 * recorders ignore their arguments.
 */
#include "agent/tools/browser/AgentBrowserRecorders.h"

namespace vorlix::AgentBrowserRecorders {

bool isRecordingStepThrough(const std::optional<UUID>&) { return false; }

void recordSavedActionStep(std::string_view, const nlohmann::json&) {}

void recordStepThroughCall(std::string_view, const nlohmann::json&, const AgentToolContext&) {}

}  // namespace vorlix::AgentBrowserRecorders
