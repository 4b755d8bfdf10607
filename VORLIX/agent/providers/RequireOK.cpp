#include "agent/providers/RequireOK.h"

#include <string>

#include "base/Utf8.h"
#include "base/VorlixRequestID.h"
#include "net/ResponseBody.h"

namespace vorlix::StreamingHTTP {

std::expected<void, AgentFailure> requireOK(ByteStream& bytes, const HTTPResponse& response, std::string_view label) {
  if (!response.isHTTP) {
    return std::unexpected(AgentError(AgentError::Other{"No HTTP response (" + std::string(label) + ")"}));
  }
  if (response.status == 200) return {};
  auto body = collectBody(bytes);
  if (!body) return std::unexpected(AgentFailure::from(body.error()));
  std::string message = isValidUtf8(*body) ? std::move(*body) : std::string("<no body>");
  return std::unexpected(AgentError(
      AgentError::Http{response.status, VorlixRequestID::annotate(std::move(message), response.headers)}));
}

}  // namespace vorlix::StreamingHTTP
