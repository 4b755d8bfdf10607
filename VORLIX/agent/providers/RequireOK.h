#pragma once

// The check every streaming client makes on the response head before it
// reads events: an HTTP response with status 200, else the agent's error
// with the body read whole.

#include <expected>
#include <string_view>

#include "agent/providers/AgentFailure.h"
#include "net/ByteStream.h"
#include "net/HTTPMessage.h"

namespace vorlix::StreamingHTTP {

// Not HTTP: AgentError.other "No HTTP response (<label>)". Another status:
// AgentError.http with the body as UTF-8 ("<no body>" when it is not) and
// the service's request id; a failure reading the body comes first.
std::expected<void, AgentFailure> requireOK(ByteStream& bytes, const HTTPResponse& response, std::string_view label);

}  // namespace vorlix::StreamingHTTP
