/*
 * Checks the stored JSON form of a chat message from both sides. The table test lays one change
 * over a minimal valid record, decodes it, and for accepted input encodes the result again and
 * compares the whole object. The round-trip test starts from a filled message instead and expects
 * an equal one back after encoding and decoding. Both go through the shared ISO 8601 coders.
 */
#include "agent/model/AgentMessage.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "base/SharedJSONCoders.h"

namespace vorlix {
namespace {

using nlohmann::json;

// Written in capitals because the encoder's output is compared with it: the lower-case id case
// must come back in this form.
const std::string id = "0F8A1C2E-5B6D-4E7F-8A9B-0C1D2E3F4A5B";

// A stored message with the required keys, and `extra` laid over them.
std::string stored(const json& extra) {
  json message = {{"id", id}, {"role", "assistant"}, {"text", "hi"}, {"toolCalls", json::array()},
                  {"timestamp", "2025-03-04T05:06:07Z"}};
  for (const auto& [key, value] : extra.items()) {
    // A marker string stands for removal because JSON null is itself an input under test and has
    // to reach the decoder as a value.
    if (value.is_string() && value.get<std::string>() == "(drop)") {
      message.erase(key);
    } else {
      message[key] = value;
    }
  }
  return message.dump();
}

TEST(AgentMessage, StoredForms) {
  const struct {
    const char* reason;
    json extra;
    // The keys written back, beyond the five required ones; null when it
    // must not decode.
    std::optional<json> written;
  } cases[] = {
      {"no toolCalls fails", {{"toolCalls", "(drop)"}}, std::nullopt},
      {"the required keys alone decode with every optional absent", json::object(), json::object()},
      {"there is no system role", {{"role", "system"}}, std::nullopt},
      {"a role in capitals is no role", {{"role", "User"}}, std::nullopt},
      {"notices [] stays a present empty list", {{"notices", json::array()}}, json{{"notices", json::array()}}},
      {"null reads as absent", {{"isProvisional", nullptr}, {"author", nullptr}}, json::object()},
      {"a thinking block needs its text", {{"thinking", json::array({{{"signature", "s"}}})}}, std::nullopt},
      {"a thinking block with its text",
       {{"thinking", json::array({{{"text", "t"}, {"signature", "s"}}})}},
       json{{"thinking", json::array({{{"text", "t"}, {"signature", "s"}}})}}},
      {"a date with a fraction fails", {{"timestamp", "2025-03-04T05:06:07.250Z"}}, std::nullopt},
      {"an unknown key is ignored", {{"colour", "red"}}, json::object()},
      {"a wrong-typed optional fails", {{"isSynthetic", "yes"}}, std::nullopt},
      {"a boolean is no number", {{"textBreaks", json::array({true})}}, std::nullopt},
      {"an id in lower case reads", {{"id", "0f8a1c2e-5b6d-4e7f-8a9b-0c1d2e3f4a5b"}}, json::object()},
      {"lists of paths", {{"imagePaths", {"/a.png"}}, {"filePaths", json::array()}},
       json{{"imagePaths", {"/a.png"}}, {"filePaths", json::array()}}},
      {"a server block needs its offset", {{"serverBlocks", json::array({{{"type", "x"}, {"json", "{}"}}})}},
       std::nullopt},
  };
  // A case with `written` set must decode, and one with null must fail; an empty object there
  // means success with no optional key written back.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reason);
    const Expected<AgentMessage> decoded = sharedISO8601Decoder.decode<AgentMessage>(stored(c.extra));
    // A mismatch here leaves the whole test, so the cases after it do not run.
    ASSERT_EQ(decoded.has_value(), c.written.has_value()) << (decoded ? "" : decoded.error().message);
    if (!decoded) continue;
    // No accepted case sets this key; the only one that names it gives a string and must fail.
    EXPECT_FALSE(decoded->isSynthetic.has_value());
    const Expected<std::string> encoded = sharedISO8601Encoder.encode(*decoded);
    ASSERT_TRUE(encoded.has_value());
    json expected = {{"id", id}, {"role", "assistant"}, {"text", "hi"}, {"toolCalls", json::array()},
                     {"timestamp", "2025-03-04T05:06:07Z"}};
    // Optional keys are laid over the five required ones and the objects compared whole, so a key
    // written back without need, such as "colour" or a null "author", fails the case.
    expected.update(*c.written);
    EXPECT_EQ(json::parse(*encoded), expected);
  }
}

TEST(AgentMessage, AMessageWithTwoCallsRoundTripsInOrder) {
  AgentMessage message;
  message.role = AgentRole::assistant;
  message.text = "calling";
  // Whole seconds, since the stored date form is one without a fraction.
  message.timestamp = Date::fromSecondsSince1970(1'700'000'000);
  // Ids and names both run against the list order: sorting by either would put "a", "first_second"
  // in front and fail the checks below.
  message.toolCalls.push_back({.id = "b", .name = "second_first", .inputJSON = "{}", .originalInputJSON = "{}"});
  // This call sets the optional result fields and gives the current input a different text from
  // the original one, so swapping the two would show.
  message.toolCalls.push_back({.id = "a", .name = "first_second", .inputJSON = R"({"x":1})",
                               .originalInputJSON = "{}", .status = AgentToolStatus::failedWith("boom"),
                               .resultText = "no", .isResultError = true, .textOffset = 7});
  message.serverBlocks = std::vector<AgentServerBlock>{{.type = "server_tool_use", .json = "{}", .textOffset = 3}};
  message.interruptedAt = Date::fromSecondsSince1970(1'700'000'100);
  const Expected<std::string> encoded = sharedISO8601Encoder.encode(message);
  ASSERT_TRUE(encoded.has_value());
  const Expected<AgentMessage> decoded = sharedISO8601Decoder.decode<AgentMessage>(*encoded);
  ASSERT_TRUE(decoded.has_value()) << decoded.error().message;
  EXPECT_EQ(*decoded, message);
  ASSERT_EQ(decoded->toolCalls.size(), 2u);
  EXPECT_EQ(decoded->toolCalls[0].id, "b");
  // The failed status has to keep its message, not just the fact of failure.
  EXPECT_EQ(decoded->toolCalls[1].status, AgentToolStatus::failedWith("boom"));
  EXPECT_EQ(json::parse(*encoded)["id"], message.id.string());
}

}  // namespace
}  // namespace vorlix
