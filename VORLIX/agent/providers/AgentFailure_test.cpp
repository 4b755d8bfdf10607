/*
 * Checks that each kind of request failure maps to its own case, above all that the two
 * cancellations stay distinct.
 */
#include "agent/providers/AgentFailure.h"

#include <gtest/gtest.h>

namespace vorlix {
namespace {

TEST(AgentFailureTest, ARequestsFailureKeepsWhoseCancellationItWas) {
  const TransportError lost{TransportErrorCode::networkConnectionLost, "CURLE_56: Failure when receiving data"};
  struct Case {
    StreamingHTTP::BytesFailure failure;
    AgentFailure expected;
  };
  const Case cases[] = {
      {lost, AgentFailure(lost)},
      {StreamCanceled{}, AgentFailure(AgentError(AgentError::Canceled{}))},
      {StreamingHTTP::TaskCanceled{}, AgentFailure(AgentFailure::Canceled{})},
  };
  for (const Case& c : cases) {
    const AgentFailure failure = AgentFailure::fromRequest(c.failure);
    // Compares whole values, because isCancellation is true for both cancellations and could not
    // tell them apart.
    EXPECT_EQ(failure, c.expected) << failure.description();
  }
}

}  // namespace
}  // namespace vorlix
