/*
 * Covers which stored chats decode, what a decoded chat writes back, and how its cost is worked
 * out. The helpers build a minimal valid chat as JSON, which each case then alters in one place,
 * so a failed decode can be traced to that change. Decoding goes through text and the shared ISO
 * 8601 coders, which brings the date format and the nested types into play as well.
 */
#include "agent/model/AgentSession.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "base/SharedJSONCoders.h"

namespace vorlix {
namespace {

using nlohmann::json;

// Starts from the seven required keys and applies extra on top. The text "(drop)" removes a key,
// whereas null is stored as null, so a missing key and a null one can be tested apart.
json meta(const json& extra = json::object()) {
  json stored = {{"id", "6A1D0C53-0B6E-4C1F-9A51-7F1B2C3D4E5F"}, {"title", "Chat"},
                 {"model", "claude-sonnet-4-6"}, {"createdAt", "2025-01-02T03:04:05Z"},
                 {"updatedAt", "2025-01-02T03:04:06Z"}, {"messageCount", 0}, {"archived", false}};
  for (const auto& [key, value] : extra.items()) {
    if (value == "(drop)") {
      stored.erase(key);
    } else {
      stored[key] = value;
    }
  }
  return stored;
}

json session(const json& withMeta, const json& extra = json::object()) {
  json stored = {{"meta", withMeta}, {"messages", json::array()}, {"usage", json::object()}};
  // Replaces whole top-level values: a "messages" entry in extra takes the place of the empty
  // array and is not appended to it.
  stored.update(extra);
  return stored;
}

Expected<AgentSession> decoded(const json& stored) {
  return sharedISO8601Decoder.decode<AgentSession>(stored.dump());
}

TEST(AgentSession, StoredForms) {
  const json message = {{"id", "7B2E1D64-1C7F-4D20-8B62-801C3D4E5F60"}, {"role", "user"}, {"text", "hi"},
                        {"toolCalls", json::array()}, {"timestamp", "2025-01-02T03:04:05Z"}};
  json badMessage = message;
  // One missing text is enough to make the message undecodable, and with it the chat, although the
  // message before it in the list is good.
  badMessage.erase("text");
  // The reason is printed when a case fails, since the stored JSON alone would not show what was
  // altered.
  const struct {
    const char* reason;
    json stored;
    bool decodes;
  } cases[] = {
      {"the required keys alone", session(meta()), true},
      {"no archived flag", session(meta({{"archived", "(drop)"}})), false},
      {"no title", session(meta({{"title", nullptr}})), false},
      {"an unknown origin", session(meta({{"origin", "imported"}})), false},
      {"an external origin", session(meta({{"origin", "external"}})), true},
      {"a wrong-typed optional", session(meta({{"personaId", 4}})), false},
      {"a model that is no text", session(meta({{"model", {{"rawValue", "gpt-5"}}}})), false},
      {"a scope that does not decode", session(meta({{"contextScope", {{"mode", "everything"}}}})), false},
      {"one bad message", session(meta(), {{"messages", json::array({message, badMessage})}}), false},
      {"two good messages", session(meta(), {{"messages", json::array({message, message})}}), true},
      {"no usage", json{{"meta", meta()}, {"messages", json::array()}}, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(decoded(c.stored).has_value(), c.decodes) << c.reason;
  }
}

TEST(AgentSession, MissingKeysReadAsTheirDefaultsAndWriteBack) {
  const Expected<AgentSession> chat = decoded(session(meta({{"webSearchEnabled", false}, {"origin", nullptr}})));
  ASSERT_TRUE(chat.has_value());
  EXPECT_FALSE(chat->meta.stuck);
  EXPECT_EQ(chat->meta.origin, std::nullopt);
  EXPECT_EQ(chat->meta.webSearchEnabled, false);
  EXPECT_EQ(chat->meta.model, *AgentModel::find("claude-sonnet-4-6"));
  const json written = json::parse(*sharedISO8601Encoder.encode(*chat));
  // What comes back differs from what went in by two keys: the null origin is gone and "stuck" is
  // added as false. The false webSearchEnabled stays, because a set optional is written whatever
  // its value.
  json expected = meta({{"webSearchEnabled", false}, {"stuck", false}});
  EXPECT_EQ(written["meta"], expected);
  EXPECT_FALSE(written.contains("summary"));
  EXPECT_FALSE(written.contains("queuedPrompts"));
}

TEST(AgentSession, ListsRoundTripInOrder) {
  AgentSession chat;
  chat.meta.title = "t";
  chat.meta.model = AgentModel::fromStorageKey("openrouter::x/y");
  chat.meta.createdAt = Date::fromSecondsSince1970(1'600'000'000);
  chat.meta.updatedAt = chat.meta.createdAt;
  // Not in alphabetical order, so sorting anywhere on the way would break the comparison below.
  chat.meta.loadedToolNames = std::vector<std::string>{"zeta", "alpha", "mid"};
  chat.meta.contextScope = AgentSessionContextScope::defaultScope();
  chat.queuedPrompts = std::vector<QueuedPrompt>{{.id = UUID(), .text = "second"}, {.id = UUID(), .text = "first"}};
  // The queue is set in both places by hand; coding a chat does not copy one to the other.
  chat.meta.queuedPrompts = chat.queuedPrompts;
  // Present but empty, so the round trip fails if an empty summary is taken for a missing one.
  chat.summary = "";
  chat.usage.lastTurn.summaryLen = 3;
  const Expected<AgentSession> back = decoded(json::parse(*sharedISO8601Encoder.encode(chat)));
  ASSERT_TRUE(back.has_value()) << back.error().message;
  EXPECT_EQ(*back, chat);
  EXPECT_EQ(back->meta.model.storageKey(), "openrouter::x/y");

  // A change of one number deep inside the usage must make the chats unequal, otherwise the
  // round-trip check above would prove little.
  AgentSession other = chat;
  other.usage.lastTurn.summaryLen = 4;
  EXPECT_NE(other, chat);
}

TEST(AgentSession, CostOfAChat) {
  AgentSession chat;
  // The prices are set here, so the expected sums do not depend on a listed model's prices.
  chat.meta.model = AgentModel::synthesized("m", AgentProviderID::ollama);
  chat.meta.model.inputPricePerMTokens = 3;
  chat.meta.model.outputPricePerMTokens = 15;
  chat.usage.input = 1'000'000;
  chat.usage.output = 1'000'000;
  chat.usage.webSearches = 7;
  // No kept cost yet: 3 for input, 15 for output and 7 searches at 0.01 each make 18.07.
  EXPECT_DOUBLE_EQ(sessionCostUSD(chat), 18.07);
  // From here the token counts and prices no longer matter: 2.0 plus 0.07 for the searches, then
  // 2.0 alone once the search count is absent.
  chat.usage.costUSD = 2.0;
  EXPECT_DOUBLE_EQ(sessionCostUSD(chat), 2.07);
  chat.usage.webSearches = std::nullopt;
  EXPECT_DOUBLE_EQ(sessionCostUSD(chat), 2.0);
}

}  // namespace
}  // namespace vorlix
