#include "agent/providers/RequireOK.h"

#include <gtest/gtest.h>

namespace vorlix::StreamingHTTP {
namespace {

std::expected<void, AgentFailure> check(int status, HttpHeaderFields headers, const std::string& body,
                                        bool isHTTP = true) {
  auto [stream, writer] = ByteStream::make();
  writer.append(body);
  writer.finish();
  HTTPResponse response;
  response.isHTTP = isHTTP;
  response.status = status;
  response.headers = std::move(headers);
  return requireOK(stream, response, "Anthropic");
}

AgentFailure http(int status, std::string message) { return AgentError(AgentError::Http{status, std::move(message)}); }

TEST(RequireOK, OnlyStatus200Passes) {
  EXPECT_TRUE(check(200, {}, "data: {}\n"));
  EXPECT_EQ(check(500, {}, "{\"error\":\"boom\"}").error(), http(500, "{\"error\":\"boom\"}"));
  EXPECT_EQ(check(201, {}, "").error(), http(201, ""));
  EXPECT_EQ(check(301, {{"Location", "https://elsewhere.example"}}, "moved").error(), http(301, "moved"));
  EXPECT_EQ(check(500, {}, "bad \xFF bytes").error(), http(500, "<no body>"));
  EXPECT_EQ(check(400, {{"x-vorlix-request-id", "abc-1"}}, "invalid").error(),
            http(400, "invalid\n[vorlix request id: abc-1]"));
  EXPECT_EQ(check(0, {}, "", false).error(), AgentFailure(AgentError(AgentError::Other{"No HTTP response (Anthropic)"})));
}

TEST(RequireOK, AFailureReadingTheBodyIsReportedInstead) {
  auto [stream, writer] = ByteStream::make();
  writer.append("half");
  writer.fail({TransportErrorCode::networkConnectionLost, "The network connection was lost."});
  HTTPResponse response;
  response.status = 503;
  EXPECT_EQ(requireOK(stream, response, "OpenAI").error(),
            AgentFailure(TransportError{TransportErrorCode::networkConnectionLost, "The network connection was lost."}));
}

}  // namespace
}  // namespace vorlix::StreamingHTTP
