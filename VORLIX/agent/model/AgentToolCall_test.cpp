/*
 * Tests the stored form of tool calls and their status, what equality covers, and the cache of
 * decoded arguments. Texts are decoded through the shared decoder, and a helper turns the outcome
 * into a string that a table of cases can check. The cache is tested on its own and through
 * records, where copies share it, including from two threads at once.
 */
#include "agent/model/AgentToolCall.h"

#include <gtest/gtest.h>

#include <thread>

#include <nlohmann/json.hpp>

#include "base/SharedJSONCoders.h"

namespace vorlix {
namespace {

using nlohmann::json;

Expected<AgentToolCall> decoded(std::string_view text) { return sharedISO8601Decoder.decode<AgentToolCall>(text); }

// Success gives a fixed marker, so a case that decodes against expectation shows up as a readable
// mismatch.
std::string errorOf(std::string_view text) {
  const Expected<AgentToolCall> call = decoded(text);
  return call ? "(decoded)" : call.error().message;
}

// The closing brace is left off on purpose: the helper below adds it after any extra members,
// which must therefore begin with a comma.
constexpr std::string_view minimal =
    R"({"id":"t1","name":"bash","inputJSON":"{}","originalInputJSON":"{}","status":{"running":{}},"isResultError":false)";

std::string with(std::string_view members) { return std::string(minimal) + std::string(members) + "}"; }

TEST(AgentToolCall, AMinimalRecordWritesItsSixMembers) {
  const AgentToolCall call{.id = "t1", .name = "bash", .inputJSON = "{}", .originalInputJSON = "{}",
                           .status = AgentToolStatus::running};
  const Expected<std::string> encoded = sharedISO8601Encoder.encode(call);
  ASSERT_TRUE(encoded.has_value());
  const json object = json::parse(*encoded);
  std::vector<std::string> keys;
  for (const auto& [key, value] : object.items()) keys.push_back(key);
  // The JSON library's default object type keeps its keys sorted, so this list is alphabetical
  // whatever order to_json writes in. The four optional members must be missing altogether.
  EXPECT_EQ(keys, (std::vector<std::string>{"id", "inputJSON", "isResultError", "name", "originalInputJSON",
                                            "status"}));
  EXPECT_EQ(json::parse(*encoded)["status"], json({{"running", json::object()}}));
  // The decoded record has a cache of its own, so this also relies on equality passing over the
  // cache.
  EXPECT_EQ(decoded(*encoded), call);
}

TEST(AgentToolCall, StoredForms) {
  // Unknown members are ignored, both in the record and beside the status case. The status needs
  // exactly one known name: "running" with "note" counts as one and decodes, "Running" counts as
  // none because case matters, and "running" with "denied" counts as two.
  const struct {
    std::string text;
    // A part of the error, or empty when it decodes.
    std::string error;
  } cases[] = {
      {with(R"(,"textOffset":null,"resultText":null)"), ""},
      {with(R"(,"textOffset":12,"ranByHarness":true,"resultImagePaths":["/i.png"],"extra":1)"), ""},
      {R"({"id":"t1","name":"bash","inputJSON":"{}","originalInputJSON":"{}","status":{"running":{}}})",
       "key 'isResultError' not found"},
      {R"({"id":"t1","name":"bash","inputJSON":"{}","originalInputJSON":"{}","status":{"running":{}},)"
       R"("isResultError":0})",
       "type must be boolean"},
      {with(R"(,"textOffset":"3")"), "type must be integer"},
      {R"({"id":"t1","name":"bash","inputJSON":"{}","originalInputJSON":"{}","isResultError":false,)"
       R"("status":{"running":{},"note":"x"}})",
       ""},
      {R"({"id":"t1","name":"bash","inputJSON":"{}","originalInputJSON":"{}","isResultError":false,"status":{}})",
       "Invalid number of keys found, expected one."},
      {R"({"id":"t1","name":"bash","inputJSON":"{}","originalInputJSON":"{}","isResultError":false,)"
       R"("status":{"Running":{}}})",
       "Invalid number of keys found, expected one."},
      {R"({"id":"t1","name":"bash","inputJSON":"{}","originalInputJSON":"{}","isResultError":false,)"
       R"("status":{"running":{},"denied":{}}})",
       "Invalid number of keys found, expected one."},
      {R"({"id":"t1","name":"bash","inputJSON":"{}","originalInputJSON":"{}","isResultError":false,)"
       R"("status":{"failed":{}}})",
       "key '_0' not found"},
      {R"({"id":"t1","name":"bash","inputJSON":"{}","originalInputJSON":"{}","isResultError":false,)"
       R"("status":{"failed":{"_0":"disk full"}}})",
       ""},
      {R"({"id":"t1","name":"bash","inputJSON":"{}","originalInputJSON":"{}","isResultError":false,)"
       R"("status":{"completed":true}})",
       "type must be object"},
  };
  for (const auto& c : cases) {
    const std::string error = errorOf(c.text);
    if (c.error.empty()) {
      EXPECT_EQ(error, "(decoded)") << c.text;
    } else {
      // Only a part of the message is looked for, because the JSON library puts its own prefix
      // with the error's number before the text.
      EXPECT_NE(error.find(c.error), std::string::npos) << c.text << "\n" << error;
    }
  }
  // The table shows only that a null offset decodes; this checks that it becomes absent and not 0.
  const Expected<AgentToolCall> noOffset = decoded(with(R"(,"textOffset":null)"));
  ASSERT_TRUE(noOffset.has_value());
  EXPECT_EQ(noOffset->textOffset, std::nullopt);
}

TEST(AgentToolStatus, FailedRoundTripsItsReason) {
  // The coders carry the arguments as plain text, so an array is accepted here.
  AgentToolCall call{.id = "t", .name = "n", .inputJSON = "[]", .originalInputJSON = "[]",
                     .status = AgentToolStatus::failedWith("disk full")};
  const Expected<std::string> encoded = sharedISO8601Encoder.encode(call);
  ASSERT_TRUE(encoded.has_value());
  EXPECT_EQ(json::parse(*encoded)["status"], json::parse(R"({"failed":{"_0":"disk full"}})"));
  EXPECT_EQ(decoded(*encoded)->status, AgentToolStatus::failedWith("disk full"));
  // The reason takes part in equality along with the case.
  EXPECT_NE(AgentToolStatus::failedWith("a"), AgentToolStatus::failedWith("b"));
  EXPECT_NE(AgentToolStatus(AgentToolStatus::denied), AgentToolStatus(AgentToolStatus::canceled));
}

TEST(AgentToolCall, CachesTakeNoPartInEquality) {
  const AgentToolCall call{.id = "t", .name = "n", .inputJSON = R"({"a":1})", .originalInputJSON = "{}"};
  AgentToolCall other = call;
  // The copy shared the cache of `call` until now; with a separate, filled one it must still
  // compare equal.
  other.decodedCache = std::make_shared<AgentToolCallDecodedInputCache>();
  (void)other.decodedInput();
  EXPECT_EQ(call, other);
  const Expected<std::string> encoded = sharedISO8601Encoder.encode(call);
  const Expected<AgentToolCall> back = decoded(*encoded);
  EXPECT_EQ(*back, call);
  EXPECT_NE(back->decodedCache, call.decodedCache);
  // Copies share the cache; a record made anew has its own.
  EXPECT_EQ(AgentToolCall(call).decodedCache, call.decodedCache);
  EXPECT_NE(AgentToolCall().decodedCache, AgentToolCall().decodedCache);
  // An offset of 0 is a present value, so it differs from an absent one.
  other.textOffset = 0;
  EXPECT_NE(call, other);
}

TEST(AgentToolCallDecodedInputCache, ParsesEachTextOnceAndOnlyObjects) {
  AgentToolCallDecodedInputCache cache;
  // Valid JSON that is no object and text that does not parse end the same way, as an empty
  // object.
  for (const std::string_view text : {"[1,2]", "42", "not json", ""}) {
    EXPECT_EQ(*cache.value(text), json::object()) << text;
  }
  // Each of the texts above has already cost a parse, so the checks below count from this point.
  const std::size_t before = cache.parseCount();
  EXPECT_EQ(*cache.value(R"({"path":"/x"})"), json({{"path", "/x"}}));
  EXPECT_EQ(*cache.value(R"({"path":"/x"})"), json({{"path", "/x"}}));
  EXPECT_EQ(cache.parseCount(), before + 1);
  EXPECT_EQ(*cache.value(R"({"path":"/y"})"), json({{"path", "/y"}}));
  EXPECT_EQ(cache.parseCount(), before + 2);
  // Only the latest text is kept, so coming back to the first path parses it again.
  EXPECT_EQ(*cache.value(R"({"path":"/x"})"), json({{"path", "/x"}}));
  EXPECT_EQ(cache.parseCount(), before + 3);
}

TEST(AgentToolCallDecodedInputCache, TwoThreadsAskingForOneTextParseItOnce) {
  const AgentToolCall call{.id = "t", .name = "n", .inputJSON = R"({"n":1})", .originalInputJSON = "{}"};
  // Sized up front, so each thread writes an element of its own and nothing is moved meanwhile.
  std::vector<std::shared_ptr<const json>> seen(2);
  std::thread one([&] { seen[0] = call.decodedInput(); });
  std::thread two([&] { seen[1] = AgentToolCall(call).decodedInput(); });
  one.join();
  two.join();
  EXPECT_EQ(*seen[0], json({{"n", 1}}));
  // This compares pointers: both threads must get the very same object, not two equal ones.
  EXPECT_EQ(seen[0], seen[1]);
  EXPECT_EQ(call.decodedCache->parseCount(), 1u);
}

}  // namespace
}  // namespace vorlix
