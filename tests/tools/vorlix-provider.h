#pragma once

// What every command of vorlix-provider prints: one compact JSON value on a
// line, and failures in one form.

#include <nlohmann/json.hpp>

#include "agent/providers/AgentFailure.h"
#include "net/ByteStream.h"

// Prints the value on a line of its own; 0.
int answer(const nlohmann::json& value);

// {"kind": "http"|"decoding"|"other"|"canceled"|"transport", "status" (http),
// "code" (transport), "message"}.
nlohmann::json errorForm(const vorlix::StreamFailure& failure);
nlohmann::json errorForm(const vorlix::AgentFailure& failure);
