/*
 * Tests the pricing of token counts, the taking in of requests and the JSON form of the totals.
 * Two helpers build models and totals from just the figures a test needs, mostly in whole millions
 * so that the expected cost can be read off the prices. One test recomputes the price formula over
 * random inputs, one carries a single total through several requests, and one sends records
 * through the shared coders.
 */
#include "agent/model/AgentTokenUsage.h"

#include <gtest/gtest.h>

#include <random>

#include <nlohmann/json.hpp>

#include "base/SharedJSONCoders.h"

namespace vorlix {
namespace {

using nlohmann::json;

// All four prices that listPriceUSD reads are replaced here, so the expected sums depend on no
// price of the synthesized model.
AgentModel priced(double input, double output, std::optional<double> cacheRead = std::nullopt,
                  std::optional<double> cacheWrite = std::nullopt) {
  AgentModel model = AgentModel::synthesized("priced", AgentProviderID::ollama);
  model.inputPricePerMTokens = input;
  model.outputPricePerMTokens = output;
  model.cacheReadOverride = cacheRead;
  model.cacheWriteOverride = cacheWrite;
  return model;
}

// The cost stays absent, so the first addRequest on such totals has to price them itself.
AgentTokenUsage counts(std::int64_t input, std::int64_t output, std::int64_t cacheRead = 0,
                       std::int64_t cacheWrite = 0, std::optional<std::int64_t> webSearches = std::nullopt) {
  return {.input = input, .output = output, .cacheRead = cacheRead, .cacheWrite = cacheWrite,
          .webSearches = webSearches};
}

TEST(AgentTokenUsage, ListPrices) {
  const AgentModel model = priced(3, 15);
  EXPECT_DOUBLE_EQ(AgentTokenUsage::listPriceUSD(counts(1'000'000, 1'000'000), model), 18.0);
  // Without an override, a million cache reads cost a tenth of 3, which takes 18 to 18.3.
  EXPECT_DOUBLE_EQ(AgentTokenUsage::listPriceUSD(counts(1'000'000, 1'000'000, 1'000'000), model), 18.3);
  // Cache writes default to 1.25 times 3, so they add 3.75.
  EXPECT_DOUBLE_EQ(AgentTokenUsage::listPriceUSD(counts(1'000'000, 1'000'000, 0, 1'000'000), model), 21.75);
  // A zero override must count as a price and not as a missing one, or this would be 18.3 again.
  EXPECT_DOUBLE_EQ(AgentTokenUsage::listPriceUSD(counts(1'000'000, 1'000'000, 1'000'000), priced(3, 15, 0.0)), 18.0);
  EXPECT_DOUBLE_EQ(AgentTokenUsage::listPriceUSD(counts(1'000'000, 1'000'000, 0, 0, 7), model), 18.07);
  // Negative counts are not clamped; they give a negative cost.
  EXPECT_DOUBLE_EQ(AgentTokenUsage::listPriceUSD(counts(-1'000'000, 0), model), -3.0);
}

// The Part's order of summation, written out again: the sum is compared
// bit for bit, so the order matters.
TEST(AgentTokenUsage, ListPriceAddsInItsOrder) {
  // The fixed seed starts the generator in the same state on each run, so a failing round can be
  // repeated.
  std::mt19937_64 random(17);
  std::uniform_int_distribution<std::int64_t> tokens(0, 50'000'000);
  std::uniform_real_distribution<double> price(0, 80);
  for (int round = 0; round < 2000; ++round) {
    const AgentTokenUsage usage = counts(tokens(random), tokens(random), tokens(random), tokens(random),
                                         round % 3 == 0 ? std::nullopt : std::optional<std::int64_t>(round % 50));
    // Odd rounds have a read override and four rounds in five a write override, so the loop meets
    // both, either one alone and neither.
    const std::optional<double> read = round % 2 ? std::optional(price(random)) : std::nullopt;
    const std::optional<double> write = round % 5 ? std::optional(price(random)) : std::nullopt;
    const AgentModel model = priced(price(random), price(random), read, write);
    const double m = 1e6;
    double expected = model.inputPricePerMTokens * (double(usage.input) / m);
    expected += model.outputPricePerMTokens * (double(usage.output) / m);
    // Swapping the two factors of a product leaves its bits unchanged; what has to match is the
    // grouping and the order of the sums.
    expected += (read ? *read : model.inputPricePerMTokens * 0.1) * (double(usage.cacheRead) / m);
    expected += (write ? *write : model.inputPricePerMTokens * 1.25) * (double(usage.cacheWrite) / m);
    expected += double(usage.webSearches ? *usage.webSearches : 0) * 0.01;
    // Exact equality is meant here, where EXPECT_DOUBLE_EQ would let small rounding differences
    // pass.
    ASSERT_EQ(AgentTokenUsage::listPriceUSD(usage, model), expected) << round;
  }
}

TEST(AgentTokenUsage, EachRequestIsPricedAtTheModelThatServedIt) {
  const AgentModel cheap = priced(1, 2);
  const AgentModel dear = priced(10, 20);
  // No cost kept yet: the totals so far at the chat's model, without the
  // searches, which are priced when read.
  AgentTokenUsage usage = counts(1'000'000, 0, 0, 0, 4);
  // The million tokens so far cost 10 at the dear model and the request costs 1 + 2 at the cheap
  // one. Counting the four searches would add 0.04.
  usage = AgentTokenUsage::addRequest(usage, LLMUsage{.input = 1'000'000, .output = 1'000'000}, cheap, dear, 3, 0);
  EXPECT_DOUBLE_EQ(*usage.costUSD, 10.0 + 3.0);
  usage = AgentTokenUsage::addRequest(usage, LLMUsage{.input = 0, .output = 1'000'000, .cacheRead = 1'000'000,
                                                      .cacheCreation = 1'000'000, .reasoning = 9},
                                      dear, cheap, 5, 12);
  // A cost is kept by now, so the cheap model passed as the current one plays no part. The request
  // adds 20 for output, 1 for cache reads and 12.5 for cache writes.
  EXPECT_DOUBLE_EQ(*usage.costUSD, 13.0 + 20.0 + 1.0 + 12.5);
  EXPECT_EQ(usage.input, 2'000'000);
  EXPECT_EQ(usage.output, 2'000'000);
  EXPECT_EQ(usage.cacheRead, 1'000'000);
  EXPECT_EQ(usage.cacheWrite, 1'000'000);
  EXPECT_EQ(usage.lastTurn, (AgentTokenUsage::TurnSnapshot{.input = 0, .output = 1'000'000, .cacheRead = 1'000'000,
                                                            .cacheWrite = 1'000'000, .reasoning = 9,
                                                            .modelKey = dear.qualifiedKey(), .messageCount = 5,
                                                            .summaryLen = 12}));
  EXPECT_EQ(usage.webSearches, 4);

  const AgentTokenUsage before = usage;
  // The differing message count and summary length must not reach the snapshot, since an empty
  // request leaves it alone.
  const AgentTokenUsage after = AgentTokenUsage::addRequest(usage, LLMUsage{}, dear, dear, 9, 9);
  EXPECT_EQ(after.lastTurn, before.lastTurn);
  EXPECT_EQ(after.costUSD, before.costUSD);
  // Reasoning alone counts as a report.
  EXPECT_EQ(AgentTokenUsage::addRequest(before, LLMUsage{.reasoning = 1}, dear, dear, 9, 9).lastTurn.reasoning, 1);
}

TEST(AgentTokenUsage, StoredForms) {
  const Expected<AgentTokenUsage> empty = sharedISO8601Decoder.decode<AgentTokenUsage>("{}");
  ASSERT_TRUE(empty.has_value());
  EXPECT_EQ(*empty, AgentTokenUsage());
  EXPECT_EQ(empty->lastTurn, AgentTokenUsage::TurnSnapshot::empty());
  // Parsed values are compared, so member order does not matter. Absent optionals must be left
  // out, not written as null.
  EXPECT_EQ(json::parse(*sharedISO8601Encoder.encode(*empty)),
            json::parse(R"({"input":0,"output":0,"cacheRead":0,"cacheWrite":0,)"
                        R"("lastTurn":{"input":0,"output":0,"cacheRead":0,"cacheWrite":0,"reasoning":0}})"));
  const Expected<AgentTokenUsage> nulls =
      sharedISO8601Decoder.decode<AgentTokenUsage>(R"({"input":null,"lastTurn":null,"costUSD":null})");
  EXPECT_EQ(nulls, AgentTokenUsage());
  EXPECT_FALSE(sharedISO8601Decoder.decode<AgentTokenUsage>(R"({"costUSD":"1"})").has_value());
  EXPECT_FALSE(sharedISO8601Decoder.decode<AgentTokenUsage>(R"({"lastTurn":{"summaryLen":true}})").has_value());
}

}  // namespace
}  // namespace vorlix
