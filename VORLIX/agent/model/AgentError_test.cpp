/*
 * Checks the sentence and the log label of the error cases against literal texts. A table pairs
 * error values with both texts; further tests cover the shortening and scrubbing of a free
 * message, amounts under a comma locale, and the way through an application error and back. The
 * detector registry and the locale are state of the whole process, so two helper structs set them
 * on construction and restore them on destruction, and must live as long as the checks that need
 * them.
 */
#include "agent/model/AgentError.h"

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <locale>

#include <gtest/gtest.h>

#include "agent/safety/secrets/AgentSecretDetectorRegistry.h"
#include "base/Defaults.h"
#include "base/UserCharacters.h"
#include "base/testing/ManualMainQueue.h"
#include "base/testing/TemporaryFolder.h"

namespace vorlix {
namespace {

// One table row. AgentError converts implicitly from its cases, which lets a row begin with a bare
// case value instead of a wrapped one.
struct Texts {
  AgentError error;
  std::string description;
  std::string label;
};

// The secret detectors over settings of their own, with no outside scanner.
struct Detectors {
  // The body runs after the members are built, so the registry is complete when its address is
  // handed over. The destructor withdraws the address before the members go.
  Detectors() { AgentSecretDetectorRegistry::install(&registry); }
  ~Detectors() { AgentSecretDetectorRegistry::install(nullptr); }

  testing::TemporaryFolder folder;
  testing::ManualMainQueue queue;
  // The order of the members matters: the defaults need the folder and the queue above them, and
  // the registry below needs the defaults.
  Defaults defaults{folder.path(), queue};
  AgentSecretDetectorRegistry registry{defaults, Environment{}};
};

TEST(AgentError, EachCaseHasItsSentenceAndItsLabel) {
  const Detectors detectors;
  // A body ending in this line gets its id into the label, while the description keeps the body
  // whole. The id abc.123, with a point in it, is not taken over, so that row expects plain "HTTP
  // 500".
  const std::string suffix = "\n[vorlix request id: abc-123]";
  // Amounts are rounded to cents for display only: 2.456 reads $2.46, and a cap of 9.999 reads
  // $10.00, the same as the projected 10.0 that exceeds it.
  const Texts cases[] = {
      {AgentError::MissingAPIKey{AgentProviderID::ollama},
       "Ollama / Local API key is missing. Open agent settings to add one.", "missing API key for ollama"},
      {AgentError::CreditsNeedPairing{AgentProviderID::anthropic},
       "This chat runs Anthropic on VORLIX credits, but this computer isn't paired to a VORLIX account. Pair it, or "
       "switch to your own API key.",
       "credits need pairing for anthropic"},
      {AgentError::Http{429, "rate limited"}, "API error 429: rate limited", "HTTP 429"},
      {AgentError::Http{500, "overloaded" + suffix}, "API error 500: overloaded" + suffix, "HTTP 500 request abc-123"},
      {AgentError::Http{500, "overloaded\n[vorlix request id: abc.123]"},
       "API error 500: overloaded\n[vorlix request id: abc.123]", "HTTP 500"},
      {AgentError::Http{404, ""}, "API error 404: ", "HTTP 404"},
      {AgentError::Decoding{"Gemini: missing content"}, "Couldn't parse model response: Gemini: missing content",
       "undecodable response"},
      {AgentError::CostCapWouldExceed{2.456, 2.0}, "This send would push session cost to ~$2.46, past your $2.00 cap.",
       "session cost cap"},
      {AgentError::DailyCapWouldExceed{10.0, 9.999},
       "This send would push today's spend to ~$10.00, past your $10.00 daily cap.", "daily cost cap"},
      {AgentError::Other{"No HTTP response"}, "No HTTP response", "other: No HTTP response"},
      {AgentError::Other{""}, "", "other: "},
      {AgentError::Canceled{}, "Request canceled.", "canceled"},
  };
  for (const Texts& test : cases) {
    EXPECT_EQ(test.error.errorDescription(), test.description);
    EXPECT_EQ(test.error.logSummary(), test.label) << test.description;
  }
}

TEST(AgentError, TheOtherLabelIsOneScrubbedLineOfAtMost160Characters) {
  const Detectors detectors;
  // Forty characters in the shape the detectors report as github-token.
  const std::string secret = "ghp_" + std::string(36, 'Q');
  // Blank lines, indentation, a tab and a carriage return are all here, because the label must
  // turn each run of them into one space.
  std::string message = "Provider refused:\n\n  the key " + secret + " was\trevoked.\r\n";
  while (userCharacters(message).size() < 400) message += "More text of the refusal, and more. ";
  const std::string label = AgentError(AgentError::Other{message}).logSummary();
  EXPECT_EQ(label.find_first_of("\n\r\t"), std::string::npos);
  EXPECT_EQ(label.find(secret), std::string::npos);
  ASSERT_TRUE(label.starts_with("other: Provider refused: the key [REDACTED:github-token] was revoked. More text"))
      << label;
  // The prefix "other: " has 7 characters and does not count towards the 160. The message has at
  // least 400, so it is still too long after the 40 of the token shrink to the 23 of its marker.
  EXPECT_EQ(userCharacters(label).size(), 7U + 160U);
  EXPECT_EQ(AgentError(AgentError::Other{message}).errorDescription(), message) << "the sentence stays whole";
}

// A German locale made for the test, in C and C++, where the decimal
// separator is a comma.
struct GermanNumbers {
  GermanNumbers() {
    // The locale is compiled into the temporary folder, so the test does not depend on the locales
    // installed on the machine.
    const std::string made = "localedef -i de_DE -f UTF-8 " + folder.path().string() + "/de_DE.UTF-8 2>/dev/null";
    if (std::system(made.c_str()) == 0) {
      // LOCPATH has to be set before setlocale, which looks there for the compiled locale.
      setenv("LOCPATH", folder.path().c_str(), 1);
      inC = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
    }
    struct Comma : std::numpunct<char> {
      char do_decimal_point() const override { return ','; }
    };
    // The C++ half needs no outside tool: a facet with a comma is laid over the classic locale,
    // which owns and frees it. The former global locale is kept for the destructor.
    previous = std::locale::global(std::locale(std::locale::classic(), new Comma));
  }
  ~GermanNumbers() {
    // Both locales and the variable are put back before the folder member is deleted, and later
    // tests see points again.
    std::locale::global(previous);
    std::setlocale(LC_NUMERIC, "C");
    unsetenv("LOCPATH");
  }

  testing::TemporaryFolder folder;
  bool inC = false;
  std::locale previous;
};

TEST(AgentError, AmountsKeepTheirPointUnderAGermanLocale) {
  const GermanNumbers german;
  // Proves that C formatting really prints a comma, since the checks below would otherwise pass
  // without testing anything in C.
  if (german.inC) {
    char printed[16];
    std::snprintf(printed, sizeof printed, "%.2f", 2.5);
    EXPECT_STREQ(printed, "2,50") << "the locale is in force";
  }
  EXPECT_EQ(AgentError(AgentError::CostCapWouldExceed{2.456, 2.0}).errorDescription(),
            "This send would push session cost to ~$2.46, past your $2.00 cap.");
  EXPECT_EQ(AgentError(AgentError::DailyCapWouldExceed{10.0, 9.999}).errorDescription(),
            "This send would push today's spend to ~$10.00, past your $10.00 daily cap.");
  // Reached after the amounts were checked under the C++ locale; the skip records that the C half
  // went untested.
  if (!german.inC) GTEST_SKIP() << "localedef could not make de_DE here; only the C++ locale was German";
}

TEST(AgentError, AnyFailureGivesItsLongText) {
  const AppError carried = toAppError(AgentError::Http{401, "bad key"});
  EXPECT_EQ(carried.message, "API error 401: bad key");
  ASSERT_NE(agentErrorIn(carried), nullptr);
  EXPECT_EQ(*agentErrorIn(carried), AgentError(AgentError::Http{401, "bad key"}));
  // A copy of the application error must still carry the agent error, not just its message.
  const AppError copied = carried;
  EXPECT_EQ(agentErrorIn(copied)->logSummary(), "HTTP 401");

  const AppError plain{.domain = "POSIX", .code = 28, .message = "No space left on device"};
  EXPECT_EQ(agentErrorIn(plain), nullptr);
  EXPECT_EQ(failureDescription(carried), "API error 401: bad key");
  // A cancelled task gives the bare word, unlike the Canceled case of an agent error, whose
  // description is "Request canceled."
  EXPECT_EQ(failureDescription(cancellationError()), "canceled");
  EXPECT_EQ(failureDescription(plain), "No space left on device");

  const std::expected<int, AgentError> refused = std::unexpected(AgentError(AgentError::Canceled{}));
  EXPECT_EQ(refused.error().logSummary(), "canceled");
}

}  // namespace
}  // namespace vorlix
