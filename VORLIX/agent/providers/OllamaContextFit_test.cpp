/*
 * Checks how a request is cut down to fit a context window, and the texts, numbers and records
 * that go with it. Most fitting tests build a message list, write the expected result by hand,
 * size a window to exactly that result with bytesOf and windowFor, and compare what fit returns.
 * Since the window leaves almost no slack, a cut too few or a cut in the wrong order shows up as a
 * different list. The counters are checked beside the messages, because notice and recordLastFit
 * take those same three counts. The last test covers isCompactionPreamble, the test for the kind
 * of message that fit keeps until last.
 */
#include "agent/providers/OllamaContextFit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "agent/providers/CompactionPreamble.h"
#include "base/AgentJSONValue.h"
#include "base/testing/ScopedVariables.h"

namespace vorlix {
namespace {

using nlohmann::json;
using Fit = OllamaContextFit;

json message(const char* role, std::string content) { return json::object({{"role", role}, {"content", content}}); }
json toolOutput(std::size_t bytes) { return message("tool", std::string(bytes, 't')); }

// Sums each message's JSON size on its own, so brackets and commas between messages aren't
// counted. The boundary test below holds only if fit counts the same way, so the two must change
// together.
std::int64_t bytesOf(const std::vector<json>& messages) {
  std::int64_t total = 0;
  for (const json& each : messages) total += static_cast<std::int64_t>(jsonDataLenient(each)->size());
  return total;
}

// The smallest window that holds these bytes.
std::int64_t windowFor(std::int64_t bytes) { return Fit::estimatedTokens(bytes) + 1024; }

// Unwraps the expected alternative. On the wrong one the failure is recorded and an empty Fitted
// comes back, so std::get doesn't throw and the test's later checks still run.
Fit::Fitted fitted(const Fit::Outcome& outcome) {
  EXPECT_TRUE(std::holds_alternative<Fit::Fitted>(outcome));
  return std::holds_alternative<Fit::Fitted>(outcome) ? std::get<Fit::Fitted>(outcome) : Fit::Fitted{};
}

// The counterpart of fitted for refusals, with the same fallback to a default value.
Fit::TooLarge tooLarge(const Fit::Outcome& outcome) {
  EXPECT_TRUE(std::holds_alternative<Fit::TooLarge>(outcome));
  return std::holds_alternative<Fit::TooLarge>(outcome) ? std::get<Fit::TooLarge>(outcome) : Fit::TooLarge{};
}

// Spells out the text fit must put in place of a tool output. The number is the length of the
// original content, not of its JSON. With three digits the text is 126 bytes, so replacing an
// output of 513 bytes saves 387.
std::string toolPlaceholderFor(std::size_t bytes) {
  return "[Tool output left out of this request to fit the model's context window (" + std::to_string(bytes) +
         " bytes). Run the tool again if it's still needed.]";
}

// The same for an ordinary long message; the compacted summary has a wording of its own, written
// out in its test.
std::string messagePlaceholderFor(std::size_t bytes) {
  return "[An earlier message (" + std::to_string(bytes) +
         " bytes) was left out of this request to fit the model's context window.]";
}

TEST(OllamaContextFit, ARequestThatFitsComesBackUnchanged) {
  const std::vector<json> messages = {message("system", "be brief"), message("user", "hi"), toolOutput(4000)};
  // The 4000-byte output is far over the 512-byte limit for leaving out, but size alone is no
  // reason to cut: a window of 8192 holds 24192 bytes, so nothing is touched.
  const auto result = fitted(Fit::fit(messages, 16, 8192));
  EXPECT_EQ(result.messages, messages);
  EXPECT_EQ(result.toolResultsLeftOut + result.messagesShortened + result.messagesDropped, 0);
}

TEST(OllamaContextFit, OnlyToolOutputOverFiveHundredTwelveBytesIsLeftOut) {
  // Both sides of the limit: 512 bytes stays whole, 513 may be replaced.
  for (const std::size_t bytes : {512u, 513u}) {
    SCOPED_TRACE(bytes);
    std::vector<json> messages = {message("user", "q"), message("assistant", "a"), toolOutput(bytes),
                                  message("user", "latest")};
    // The window is sized to the list with the placeholder in both rounds, so the 512-byte round
    // can't fit by keeping everything and has to find its room elsewhere.
    std::vector<json> rewritten = messages;
    rewritten[2]["content"] = toolPlaceholderFor(bytes);
    const auto result = fitted(Fit::fit(messages, 16, windowFor(16 + bytesOf(rewritten))));
    if (bytes == 512) {
      // Not a candidate: the whole oldest exchange goes instead.
      EXPECT_EQ(result.messagesDropped, 3);
      // The question, the answer and the tool output go together, leaving only the latest user
      // message.
      EXPECT_EQ(result.messages, std::vector<json>{messages[3]});
    } else {
      EXPECT_EQ(result.toolResultsLeftOut, 1);
      EXPECT_EQ(result.messages, rewritten);
    }
  }
}

// The 3000-byte user message is the oldest and the largest, yet it is shortened only once both
// tool outputs are gone. The three expected lists build on one another, each with one more cut
// than the one before.
TEST(OllamaContextFit, TheOldestToolOutputGoesFirstAndLongMessagesOnlyAfterEveryToolOutput) {
  const std::vector<json> messages = {message("user", std::string(3000, 'u')), message("assistant", "a"),
                                      toolOutput(1000),   message("assistant", "b"),
                                      toolOutput(1000),   message("user", "latest")};
  std::vector<json> oneCut = messages;
  oneCut[2]["content"] = toolPlaceholderFor(1000);
  std::vector<json> twoCut = oneCut;
  twoCut[4]["content"] = toolPlaceholderFor(1000);
  std::vector<json> threeCut = twoCut;
  threeCut[0]["content"] = messagePlaceholderFor(3000);

  struct Case {
    const std::vector<json>* expected;
    std::int64_t tools;
    std::int64_t shortened;
  };
  // Each round gives just enough room for its own list. With room for oneCut only the output at
  // index 2 goes; with room for twoCut the one at index 4 follows; threeCut also needs the long
  // message replaced. No exchange is dropped in any round.
  for (const Case& each : {Case{&oneCut, 1, 0}, Case{&twoCut, 2, 0}, Case{&threeCut, 2, 1}}) {
    const auto result = fitted(Fit::fit(messages, 16, windowFor(16 + bytesOf(*each.expected))));
    EXPECT_EQ(result.messages, *each.expected);
    EXPECT_EQ(result.toolResultsLeftOut, each.tools);
    EXPECT_EQ(result.messagesShortened, each.shortened);
    EXPECT_EQ(result.messagesDropped, 0);
  }
}

TEST(OllamaContextFit, ThisTurnsEarlierToolOutputGoesAfterOlderOnesAndTheLastStepsNever) {
  // The latest turn starts at index 3 and holds two tool outputs. The one at index 5 belongs to an
  // earlier step and may be replaced, after the older turn's output at index 2. The one at index 7
  // follows the last assistant message and has to reach the model whole.
  const std::vector<json> messages = {message("user", "q"),        message("assistant", "a"), toolOutput(1000),
                                      message("user", "latest"),   message("assistant", "x"), toolOutput(1000),
                                      message("assistant", "y"),   toolOutput(1000)};
  std::vector<json> older = messages;
  older[2]["content"] = toolPlaceholderFor(1000);
  std::vector<json> both = older;
  both[5]["content"] = toolPlaceholderFor(1000);

  EXPECT_EQ(fitted(Fit::fit(messages, 16, windowFor(16 + bytesOf(older)))).messages, older);
  const auto result = fitted(Fit::fit(messages, 16, windowFor(16 + bytesOf(both))));
  EXPECT_EQ(result.messages, both);
  EXPECT_EQ(result.toolResultsLeftOut, 2);

  // Too tight even without the old exchange: the last tool output is still
  // untouched, and the refusal says the turn holds tool results.
  const auto refused = tooLarge(Fit::fit(messages, 16, 1300));
  // A window of 1300 leaves 276 tokens beyond the 1024 that windowFor adds. At the rate of the
  // boundary test, 7168 tokens for 24192 bytes, that is about 931 bytes, less than the last
  // 1000-byte output alone.
  EXPECT_EQ(refused.overflow, (Fit::Overflow{Fit::Overflow::Kind::latestTurn, true}));
}

TEST(OllamaContextFit, WholeExchangesGoFromTheOldest) {
  const std::vector<json> messages = {message("system", "s"),    message("user", "one"), message("assistant", "a"),
                                      message("tool", "small"),  message("user", "two"), message("assistant", "b"),
                                      message("user", "latest")};
  // An exchange runs from a user message up to the next one, so the tool result at index 3 leaves
  // together with the assistant message before it. The system message is no part of an exchange
  // and stays in front.
  const std::vector<json> kept = {messages[0], messages[4], messages[5], messages[6]};
  const auto result = fitted(Fit::fit(messages, 16, windowFor(16 + bytesOf(kept))));
  EXPECT_EQ(result.messages, kept);
  EXPECT_EQ(result.messagesDropped, 3);
  // Nothing here is long enough for a placeholder, so the earlier steps find nothing to do and the
  // counts show only dropped messages.
  EXPECT_EQ(result.toolResultsLeftOut + result.messagesShortened, 0);
}

// A user message that starts with the preamble and the assistant reply after it form a pair that
// outlasts the ordinary exchanges, although it is older than they are.
TEST(OllamaContextFit, TheSummaryPairIsKeptUntilLastAndARewrittenDroppedMessageCountsAsDropped) {
  const std::string summary = std::string(compactionPreamblePrefix) + std::string(2000, 's');
  const std::vector<json> messages = {message("system", "s"),
                                      message("user", summary),
                                      message("assistant", std::string(700, 'k')),
                                      message("user", std::string(1000, 'q')),
                                      message("assistant", "a"),
                                      message("user", "latest")};
  // Without the earlier exchange the pair alone still needs its placeholder.
  std::vector<json> expected = {messages[0], messages[1], messages[2], messages[5]};
  // Only the summary is replaced. The 700-byte reply beside it stays as it was, and the size
  // quoted covers the preamble as well as the 2000 bytes after it.
  expected[1]["content"] = "[The compacted summary of this chat (" + std::to_string(summary.size()) +
                           " bytes) was left out of this request to fit the model's context window.]";
  const auto result = fitted(Fit::fit(messages, 16, windowFor(16 + bytesOf(expected))));
  EXPECT_EQ(result.messages, expected);
  EXPECT_EQ(result.messagesDropped, 2);
  // The one shortened message is the summary. The 1000-byte question was dropped with its answer,
  // so it counts among the two dropped and not a second time here.
  EXPECT_EQ(result.messagesShortened, 1);
  EXPECT_EQ(result.toolResultsLeftOut, 0);

  // Room for the pair as it is: only the exchange goes.
  const std::vector<json> pairKept = {messages[0], messages[1], messages[2], messages[5]};
  const auto roomy = fitted(Fit::fit(messages, 16, windowFor(16 + bytesOf(pairKept))));
  EXPECT_EQ(roomy.messages, pairKept);
  EXPECT_EQ(roomy.messagesShortened, 0);
}

TEST(OllamaContextFit, TheBoundaryAtEightThousandTokens) {
  // The estimate rounds up: 24192 bytes make 7168 tokens, and a single byte more makes 7169, which
  // with the 1024 on top no longer fits 8192.
  EXPECT_EQ(Fit::estimatedTokens(24192) + 1024, 8192);
  EXPECT_EQ(Fit::estimatedTokens(24193) + 1024, 8193);
  const std::vector<json> messages = {message("user", "q"), message("assistant", "a"), toolOutput(600),
                                      message("user", "latest")};
  const std::int64_t size = bytesOf(messages);
  // The fixed part fills up whatever the messages leave, so the total is exactly 24192 bytes here
  // and 24193 in the next check. That one byte costs the 600-byte tool output.
  EXPECT_EQ(fitted(Fit::fit(messages, 24192 - size, 8192)).messages, messages);
  EXPECT_EQ(fitted(Fit::fit(messages, 24193 - size, 8192)).toolResultsLeftOut, 1);
}

TEST(OllamaContextFit, RefusalsSayWhatTakesTheRoom) {
  // The expected texts group digits the English way, as in 8,192, so the locale is pinned before
  // any text is built.
  const testing::ScopedVariables english{{{"LC_ALL", "en_US.UTF-8"}}};
  const json system = message("system", "s");
  const std::int64_t systemBytes = bytesOf({system});
  struct Case {
    std::vector<json> messages;
    std::int64_t fixedBytes;
    Fit::Overflow overflow;
    std::int64_t tokensNeeded;
    std::string opening;
  };
  const std::vector<json> longLatest = {message("user", std::string(40000, 'u'))};
  const std::vector<json> latestWithTools = {message("user", "go"), message("assistant", "x"), toolOutput(40000)};
  // The needed tokens follow the looser measure, bytes / 4 + 256, so 40000 fixed bytes without
  // messages give 10256. When the fixed part is to blame, the system message is counted with it
  // but the user's "hi" is not. When the latest turn is to blame, its messages are counted along
  // with the fixed bytes.
  const Case cases[] = {
      {{system, message("user", "hi")}, 40000, {Fit::Overflow::Kind::fixedPart}, (40000 + systemBytes) / 4 + 256,
       "qwen3:8b holds about 8,192 tokens, but this project's instructions and the agent's tools alone need about "},
      {{}, 40000, {Fit::Overflow::Kind::fixedPart}, 40000 / 4 + 256, "qwen3:8b holds about 8,192 tokens"},
      {longLatest, 16, {Fit::Overflow::Kind::latestTurn, false}, (16 + bytesOf(longLatest)) / 4 + 256,
       "Your latest message needs about "},
      {latestWithTools, 16, {Fit::Overflow::Kind::latestTurn, true}, (16 + bytesOf(latestWithTools)) / 4 + 256,
       "Your latest message and this turn's tool results need about "},
  };
  for (const Case& each : cases) {
    const auto refused = tooLarge(Fit::fit(each.messages, each.fixedBytes, 8192));
    EXPECT_EQ(refused.overflow, each.overflow);
    EXPECT_EQ(refused.tokensNeeded, each.tokensNeeded);
    EXPECT_TRUE(Fit::tooLargeMessage(refused.tokensNeeded, refused.overflow, "qwen3:8b", 8192).starts_with(each.opening))
        << Fit::tooLargeMessage(refused.tokensNeeded, refused.overflow, "qwen3:8b", 8192);
  }
  EXPECT_EQ(Fit::tooLargeMessage(10256, {Fit::Overflow::Kind::latestTurn, false}, "qwen3:8b", 8192),
            "Your latest message needs about 10,256 tokens, but qwen3:8b holds about 8,192. Shorten the message, or "
            "switch to a model with a larger context window.");
  // This text names no part as the cause, so its advice is to start a new chat rather than to
  // shorten the message.
  EXPECT_EQ(Fit::requestTooLargeMessage(40000, 32768, "llama3"),
            "This request needs about 40,000 tokens, but llama3 holds at most 32,768. Start a new chat, or switch to "
            "a model with a larger context window.");
}

TEST(OllamaContextFit, TheNoticeAndTheMeterNoteInTheUsersLocale) {
  struct Case {
    const char* locale;
    const char* window;
  };
  // Only the digit grouping follows the locale; the sentence itself stays English.
  for (const Case& each : {Case{"en_US.UTF-8", "8,192"}, Case{"de_DE.UTF-8", "8.192"}}) {
    const testing::ScopedVariables locale{{{"LC_ALL", each.locale}}};
    EXPECT_EQ(Fit::notice(3, 1, 2, "qwen3:8b", 8192),
              std::string("To fit qwen3:8b's ") + each.window +
                  "-token window, this request left out 3 older tool results, 1 long earlier message and the 2 "
                  "oldest messages. Your transcript is unchanged — this is only what the model saw for this reply.");
  }
  const testing::ScopedVariables english{{{"LC_ALL", "en_US.UTF-8"}}};
  // Counts of zero leave no trace in the sentence, and a count of one takes the singular.
  EXPECT_EQ(Fit::notice(1, 0, 0, "m", 4096),
            "To fit m's 4,096-token window, this request left out 1 older tool result. Your transcript is unchanged "
            "— this is only what the model saw for this reply.");
  // The position found must equal the length of the lead-in, which proves that the list starts
  // right after it with no mention of tool results.
  EXPECT_EQ(Fit::notice(0, 2, 1, "m", 4096).find("left out 2 long earlier messages and the 1 oldest message."),
            std::string("To fit m's 4,096-token window, this request ").size());
  // The arguments are shortened, then dropped, but the text names the dropped messages first.
  EXPECT_EQ(Fit::meterNote(1, 2), "2 older messages left out, 1 older message shortened to fit");
  EXPECT_EQ(Fit::meterNote(1, 0), "1 older message shortened to fit");
  EXPECT_EQ(Fit::meterNote(0, 1), "1 older message left out to fit");
}

TEST(OllamaContextFit, TheLastFitIsRecordedPerModelAndReplaced) {
  // The record is shared by the whole process, so this name must be one that no other test
  // records.
  EXPECT_EQ(Fit::lastFit("never-fitted"), std::nullopt);
  Fit::recordLastFit(1, 0, 0, "qwen3:8b");
  EXPECT_EQ(Fit::lastFit("qwen3:8b"), (Fit::LastFit{1, 0}));
  // Model names are compared with their case.
  EXPECT_EQ(Fit::lastFit("Qwen3:8B"), std::nullopt);
  Fit::recordLastFit(2, 1, 4, "qwen3:8b");
  // Tool results and shortened messages are stored as one number, 2 + 1 = 3, beside the 4 dropped.
  // The earlier record is replaced, not added to.
  EXPECT_EQ(Fit::lastFit("qwen3:8b"), (Fit::LastFit{3, 4}));
  Fit::recordLastFit(0, 0, 0, "qwen3:8b");
  // A fit that left nothing out is stored as zeros, which differs from a model with no record at
  // all.
  EXPECT_EQ(Fit::lastFit("qwen3:8b"), (Fit::LastFit{0, 0}));
}

TEST(CompactionPreamble, OnlyAUserTextBeginningWithThePreamble) {
  struct Case {
    const char* message;
    bool expected;
  };
  // The match is exact and starts at the first character, so a leading space or a small first
  // letter fails it. A missing or non-string role, content that is absent or an array, and a value
  // that is no object must give false and not throw.
  const Case cases[] = {
      {R"({"role": "user", "content": "Earlier conversation, compacted: we fixed the build"})", true},
      {R"({"role": "user", "content": "Earlier conversation, compacted:"})", true},
      {R"({"role": "assistant", "content": "Earlier conversation, compacted: x"})", false},
      {R"({"role": "user", "content": " Earlier conversation, compacted: x"})", false},
      {R"({"role": "user", "content": "earlier conversation, compacted: x"})", false},
      {R"({"role": "user"})", false},
      {R"({"content": "Earlier conversation, compacted: x"})", false},
      {R"({"role": "user", "content": ["Earlier conversation, compacted: x"]})", false},
      {R"({"role": 1, "content": "Earlier conversation, compacted: x"})", false},
      {R"("Earlier conversation, compacted: x")", false},
  };
  for (const Case& each : cases) EXPECT_EQ(isCompactionPreamble(json::parse(each.message)), each.expected) << each.message;
}

}  // namespace
}  // namespace vorlix
