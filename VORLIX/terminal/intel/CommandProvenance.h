#pragma once

// Who typed a command into a pane: the user unless a feature said it typed
// it. Coded as its text; a text that is none of them does not decode.

#include <array>
#include <string_view>

#include <nlohmann/json.hpp>

#include "bridge/RawValues.h"

namespace vorlix {

enum class CommandProvenance { human, agent, queue, runbook, replay, schedule, restore };

template <>
struct RawValues<CommandProvenance> {
  static constexpr std::array<std::string_view, 7> texts{"human",  "agent",    "queue",  "runbook",
                                                         "replay", "schedule", "restore"};
};

void to_json(nlohmann::json& json, CommandProvenance provenance);
// Throws nlohmann::json::exception for anything but one of the texts.
void from_json(const nlohmann::json& json, CommandProvenance& provenance);

}  // namespace vorlix
