/*
 * Pins the exact words by which providers and credential choices are written and read. Each test
 * goes from value to word through the shared JSON encoder or rawValue(), and back through the
 * decoder or fromRaw(), where a near miss must give no value rather than the closest case.
 */
#include "agent/providers/AgentProviderID.h"

#include <gtest/gtest.h>

#include "agent/providers/AgentCredentialChoice.h"
#include "base/SharedJSONCoders.h"

namespace vorlix {
namespace {

TEST(AgentProviderID, CasesRawValuesAndDisplayNamesInOrder) {
  const std::pair<std::string_view, std::string_view> expected[] = {
      {"anthropic", "Anthropic"}, {"openai", "OpenAI"},         {"gemini", "Google Gemini"},
      {"ollama", "Ollama / Local"}, {"openrouter", "OpenRouter"}, {"cli", "CLI Agents"},
  };
  // Asserted, not merely expected: the loop indexes allCases() by this table's length and would
  // read past the end of a shorter list.
  ASSERT_EQ(AgentProviderID::allCases().size(), std::size(expected));
  for (std::size_t index = 0; index < std::size(expected); ++index) {
    const AgentProviderID provider = AgentProviderID::allCases()[index];
    EXPECT_EQ(provider.rawValue(), expected[index].first);
    EXPECT_EQ(provider.displayName(), expected[index].second);
    EXPECT_EQ(AgentProviderID::fromRaw(expected[index].first), provider);
  }
}

TEST(AgentProviderID, CodedAsItsRawValueOnly) {
  EXPECT_EQ(sharedISO8601Decoder.decode<AgentProviderID>(R"("gemini")"), AgentProviderID::gemini);
  EXPECT_EQ(sharedISO8601Encoder.encode(AgentProviderID(AgentProviderID::openrouter)), R"("openrouter")");
  // Wrong case, an empty word, a leading space, a number and null: matching neither trims nor
  // folds case, and a JSON value that is no string is refused as well.
  for (const std::string_view text : {R"("Gemini")", R"("")", R"(" cli")", "3", "null"}) {
    EXPECT_FALSE(sharedISO8601Decoder.decode<AgentProviderID>(text).has_value()) << text;
  }
  EXPECT_EQ(AgentProviderID::fromRaw("Gemini"), std::nullopt);
  EXPECT_EQ(AgentProviderID::fromRaw("google"), std::nullopt);
}

TEST(AgentCredentialChoice, RoundTripsItsTwoWords) {
  for (const AgentCredentialChoice choice : {AgentCredentialChoice::userKey, AgentCredentialChoice::vorlixCredits}) {
    const auto text = sharedISO8601Encoder.encode(choice);
    // The next line dereferences the text, so a failed encoding has to end the test here.
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(sharedISO8601Decoder.decode<AgentCredentialChoice>(*text), choice);
  }
  EXPECT_EQ(sharedISO8601Encoder.encode(AgentCredentialChoice(AgentCredentialChoice::vorlixCredits)),
            R"("vorlixCredits")");
  EXPECT_FALSE(sharedISO8601Decoder.decode<AgentCredentialChoice>(R"("userkey")").has_value());
  EXPECT_EQ(AgentCredentialChoice::fromRaw("credits"), std::nullopt);
}

}  // namespace
}  // namespace vorlix
