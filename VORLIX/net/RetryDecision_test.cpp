/*
 * Checks the retry rules together with the notice text that is built from their results. The clock
 * and the jitter fraction are passed in, so waits can be compared with fixed numbers. Header
 * waits, backoff bounds and timeouts each have their own test.
 */
#include "net/RetryDecision.h"

#include <gtest/gtest.h>

#include "net/RetryTiming.h"

namespace vorlix::StreamingHTTP {
namespace {

const auto kNow = std::chrono::system_clock::from_time_t(1714564800);  // Wed, 01 May 2024 12:00:00 GMT

TEST(RetryDecision, RetriesRateLimitsTimeoutsAndServerErrorsOnly) {
  for (const int status : {408, 429, 500, 503, 529, 599}) EXPECT_TRUE(isRetryableStatus(status)) << status;
  // 499 and 600 sit just outside the server error range, and 409 shows that a 4xx status other
  // than 408 and 429 is final.
  for (const int status : {200, 301, 400, 401, 404, 409, 499, 600}) EXPECT_FALSE(isRetryableStatus(status)) << status;
  EXPECT_EQ(statusRetryReason(429), "rate limited (HTTP 429)");
  EXPECT_EQ(statusRetryReason(503), "HTTP 503");
}

TEST(RetryDecision, TheServersWaitComesFirstThenTheBackoff) {
  struct Case {
    HttpHeaderFields headers;
    int attempt;
    double wait;
    std::optional<std::string> notice;  // for label "OpenAI", status 429
  };
  // 120 is capped at 60, while a date an hour old becomes 0 and then the minimum of 0.1. "soon" is
  // neither a number nor a date, so 2500 milliseconds decide: 2.5 seconds, which the notice rounds
  // to 3.
  const Case cases[] = {
      {{{"Retry-After", "120"}}, 1, 60, "OpenAI: rate limited (HTTP 429). Retry 1 of 3 after 60s."},
      {{{"retry-after", "Wed, 01 May 2024 11:00:00 GMT"}}, 1, 0.1, std::nullopt},
      {{{"Retry-After", "soon"}, {"retry-after-ms", "2500"}}, 1, 2.5,
       "OpenAI: rate limited (HTTP 429). Retry 1 of 3 after 3s."},
      {{{"Retry-After", "  7 "}}, 2, 7, "OpenAI: rate limited (HTTP 429). Retry 2 of 3 after 7s."},
      {{{"Retry-After", "0"}}, 1, 0.1, std::nullopt},
      {{}, 1, 0.5, std::nullopt},  // the backoff's centre for a fraction of one half
      {{}, 3, 2, "OpenAI: rate limited (HTTP 429). Retry 3 of 3 after 2s."},
  };
  for (const auto& test : cases) {
    // A fraction of 0.5 makes the jitter factor exactly 1, so attempt 3 waits 0.5 × 4 = 2 seconds.
    const double wait = statusRetryWait(test.headers, test.attempt, kNow, 0.5);
    EXPECT_DOUBLE_EQ(wait, test.wait);
    EXPECT_EQ(retryNoticeText("OpenAI", statusRetryReason(429), test.attempt, wait), test.notice);
  }
}

TEST(RetryDecision, ThreeServerErrorsWaitWithinTheirBoundsAndOnlyTheLongestCanNotify) {
  // The bases 0.5, 1 and 2 times the smallest factor 0.5 and the largest 1.5.
  const double lows[] = {0.25, 0.5, 1}, highs[] = {0.75, 1.5, 3};
  for (int attempt = 1; attempt <= 3; ++attempt) {
    for (const double fraction : {0.0, 0.25, 0.5, 0.75, 1.0}) {
      const double wait = statusRetryWait({}, attempt, kNow, fraction);
      EXPECT_GE(wait, lows[attempt - 1]);
      EXPECT_LE(wait, highs[attempt - 1]);
      const auto notice = retryNoticeText("Anthropic", statusRetryReason(503), attempt, wait);
      // Attempt 2 ends at 1.5 seconds, under the notice threshold of 2; attempt 3 reaches it from
      // a fraction of 0.5 upwards.
      EXPECT_EQ(notice.has_value(), attempt == 3 && wait >= 2) << attempt << " " << fraction;
    }
  }
  EXPECT_EQ(retryNoticeText("Anthropic", statusRetryReason(503), 3, statusRetryWait({}, 3, kNow, 1.0)),
            "Anthropic: HTTP 503. Retry 3 of 3 after 3s.");
}

TEST(RetryDecision, TimeoutsRetryOnlyForStreamsOnShortSessions) {
  EXPECT_TRUE(timeoutsRetryable(true, 60));
  // The bound is strict, so exactly 600 is already too long.
  EXPECT_FALSE(timeoutsRetryable(true, 600));
  EXPECT_FALSE(timeoutsRetryable(false, 60));
  EXPECT_TRUE(isRetryableTransport(TransportErrorCode::timedOut, true));
  EXPECT_FALSE(isRetryableTransport(TransportErrorCode::timedOut, false));
  EXPECT_TRUE(isRetryableTransport(TransportErrorCode::cannotConnectToHost, false));
  EXPECT_TRUE(isRetryableTransport(TransportErrorCode::networkConnectionLost, false));
  // Passing true shows that allowing timeouts does not make other failures retryable.
  EXPECT_FALSE(isRetryableTransport(TransportErrorCode::secureConnectionFailed, true));
  EXPECT_FALSE(isRetryableTransport(TransportErrorCode::unknown, true));
}

}  // namespace
}  // namespace vorlix::StreamingHTTP
