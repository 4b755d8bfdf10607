#pragma once

// What keeps browser tool calls as they run: the saved-action recorder and
// the step-through recordings of a chat. Neither exists in this build: no
// recording is ever open and nothing offered is kept. Main thread.

#include <optional>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "base/UUID.h"

namespace vorlix {

class AgentToolContext;

namespace AgentBrowserRecorders {

// Whether a step-through recording is open for the chat.
bool isRecordingStepThrough(const std::optional<UUID>& chatId);
// Appends the call as a step of the saved action being recorded, if any.
void recordSavedActionStep(std::string_view tool, const nlohmann::json& input);
// Appends the call to the chat's open step-through recording of its tab.
void recordStepThroughCall(std::string_view tool, const nlohmann::json& input, const AgentToolContext& context);

}  // namespace AgentBrowserRecorders

}  // namespace vorlix
