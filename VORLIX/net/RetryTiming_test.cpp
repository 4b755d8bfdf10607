/*
 * Tables of header texts, attempts and delays are run against the timing functions with a fixed
 * clock. The random overload is the exception: its draws can only be held to bounds.
 */
#include "net/RetryTiming.h"

#include <chrono>
#include <optional>
#include <string>

#include <gtest/gtest.h>

namespace vorlix::StreamingHTTP {
namespace {

using std::chrono::system_clock;

// 2024-05-01 12:00:00 UTC.
const system_clock::time_point kNow = system_clock::from_time_t(1714564800);

// Empty seconds mean that the header gave no usable wait, which differs from 0, a wait that was
// read and has run out.
struct RetryAfterCase {
  std::optional<std::string> value;
  std::optional<double> seconds;
};

TEST(RetryTiming, RetryAfterSecondsReadsNumbersAndDates) {
  // Numbers above 60 are capped and negative ones become 0, while partly numeric text is refused
  // whole. Dates are measured from kNow, so 12:00:30 gives 30 and 13:00:00 would give 3600 before
  // the cap.
  const RetryAfterCase cases[] = {
      {std::nullopt, std::nullopt},
      {"120", 60.0},
      {"  7 ", 7.0},
      {"1.5", 1.5},
      {"+4", 4.0},
      {"++4", std::nullopt},
      {"0", 0.0},
      {"-3", 0.0},
      {"soon", std::nullopt},
      {"nan", std::nullopt},
      {"7s", std::nullopt},
      {"", std::nullopt},
      {"Wed, 01 May 2024 11:00:00 GMT", 0.0},   // an hour ago
      {"Wed, 01 May 2024 12:00:30 GMT", 30.0},  // in half a minute
      {"Wed, 01 May 2024 13:00:00 GMT", 60.0},  // capped
      {" Wed, 01 May 2024 12:00:10 GMT ", 10.0},
      {"Wed, 01 May 2024 12:00:10 PST", std::nullopt},
      {"Mer, 01 Mai 2024 12:00:10 GMT", std::nullopt},  // never the user's language
  };
  for (const auto& [value, seconds] : cases) {
    // The view points into the string of the case, which outlives the call.
    const auto got = retryAfterSeconds(value ? std::optional<std::string_view>(*value) : std::nullopt, kNow);
    EXPECT_EQ(got, seconds) << value.value_or("<none>");
  }
}

TEST(RetryTiming, RetryAfterMillisecondsIsSecondsCapped) {
  // 999999 milliseconds are 999.999 seconds before the cap. "inf" parses as a number but is
  // refused as not finite.
  const RetryAfterCase cases[] = {
      {std::nullopt, std::nullopt}, {"2500", 2.5},       {" 100 ", 0.1},
      {"999999", 60.0},             {"inf", std::nullopt}, {"later", std::nullopt},
  };
  for (const auto& [value, seconds] : cases) {
    const auto got = retryAfterMilliseconds(value ? std::optional<std::string_view>(*value) : std::nullopt);
    EXPECT_EQ(got, seconds) << value.value_or("<none>");
  }
}

TEST(RetryTiming, BackoffDoublesToEightSecondsWithinTheJitter) {
  // Doubling from 0.5 reaches 8 at the fifth attempt and stays there.
  const double centres[] = {0.5, 1, 2, 4, 8, 8, 8};
  for (int attempt = 1; attempt <= 7; ++attempt) {
    const double centre = centres[attempt - 1];
    EXPECT_DOUBLE_EQ(backoffDelay(attempt, 0.0), centre * 0.5) << attempt;
    EXPECT_DOUBLE_EQ(backoffDelay(attempt, 0.5), centre) << attempt;
    EXPECT_DOUBLE_EQ(backoffDelay(attempt, 1.0), centre * 1.5) << attempt;
    // The draws cover the overload that picks its own fraction, over the same range of half to one
    // and a half times the centre.
    for (int draw = 0; draw < 200; ++draw) {
      const double delay = backoffDelay(attempt);
      EXPECT_GE(delay, centre * 0.5);
      EXPECT_LE(delay, centre * 1.5);
    }
  }
}

TEST(RetryTiming, NoticeOnlyForWaitsOfTwoSecondsOrMore) {
  EXPECT_EQ(retryNoticeText("Anthropic", "HTTP 529", 2, 2.6), "Anthropic: HTTP 529. Retry 2 of 3 after 3s.");
  EXPECT_EQ(retryNoticeText("OpenAI", "rate limited (HTTP 429)", 1, 60),
            "OpenAI: rate limited (HTTP 429). Retry 1 of 3 after 60s.");
  // A half rounds away from zero, so 2.5 is told as 3s.
  EXPECT_EQ(retryNoticeText("Gemini", "connection failed", 3, 2.5), "Gemini: connection failed. Retry 3 of 3 after 3s.");
  EXPECT_EQ(retryNoticeText("Ollama", "HTTP 503", 3, 2.0), "Ollama: HTTP 503. Retry 3 of 3 after 2s.");
  // The threshold looks at the delay before rounding: 1.99 would read as 2s, yet gives no notice.
  EXPECT_EQ(retryNoticeText("Ollama", "HTTP 503", 1, 1.99), std::nullopt);
  EXPECT_EQ(retryNoticeText("Ollama", "HTTP 503", 1, std::nan("")), std::nullopt);
}

}  // namespace
}  // namespace vorlix::StreamingHTTP
