#pragma once

// What a tool's shared resolver of a named entity (a runbook, a preset, a
// step) gives: the entity, or the result the tool returns unchanged, so
// every lookup failure reaches the model in the resolver's words.

#include <expected>

#include "agent/tools/AgentToolRunner.h"

namespace vorlix {

template <class T>
using AgentResolved = std::expected<T, AgentToolRunner::Result>;

}  // namespace vorlix
