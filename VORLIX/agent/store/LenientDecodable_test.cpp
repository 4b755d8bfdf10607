/*
 * Decodes small JSON lists through the shared ISO 8601 decoder to pin down where a decoding
 * failure stops: at one element, or at the whole container. Session metadata stands for records
 * with validation of their own, and plain strings serve for the helper that unwraps the results.
 */
#include "agent/store/LenientDecodable.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "agent/model/AgentSession.h"
#include "base/SharedJSONCoders.h"

namespace vorlix {
namespace {

using ::testing::ElementsAreArray;

// Kept as text so that rows can splice it; `valid_entry + 1` drops the opening brace, which lets a
// row put an `origin` member in front of the others.
constexpr const char* valid_entry =
    R"({"id":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F","title":"Plan","model":"gpt-4o",)"
    R"("createdAt":"2024-05-01T12:00:00Z","updatedAt":"2024-05-01T12:00:00Z","messageCount":0,"archived":false})";

TEST(LenientDecodable, EachElementDecodesOnItsOwn) {
  const struct {
    std::string list;
    std::vector<bool> present;
  } rows[] = {
      {std::string("[") + valid_entry + R"(,"a string",)" + valid_entry + "]", {true, false, true}},
      {std::string("[null,7,") + valid_entry + "]", {false, false, true}},
      // A validation failure of the record itself: no such origin.
      {std::string(R"([{"origin":"elsewhere",)") + (valid_entry + 1) + "]", {false}},
      {"[]", {}},
  };
  for (const auto& row : rows) {
    const auto decoded = sharedISO8601Decoder.decode<std::vector<LenientDecodable<AgentSessionMeta>>>(row.list);
    ASSERT_TRUE(decoded) << row.list;
    std::vector<bool> present;
    // Presence is compared by position, so `[null,7,record]` must give false, false, true and not
    // just one survivor.
    for (const auto& element : *decoded) present.push_back(element.value.has_value());
    EXPECT_THAT(present, ElementsAreArray(row.present)) << row.list;
  }
}

TEST(LenientDecodable, AMalformedContainerFailsAsAWhole) {
  // The record inside is valid, but an object is no list.
  EXPECT_FALSE(sharedISO8601Decoder.decode<std::vector<LenientDecodable<AgentSessionMeta>>>(
      std::string(R"({"first":)") + valid_entry + "}"));
  EXPECT_FALSE(sharedISO8601Decoder.decode<std::vector<LenientDecodable<AgentSessionMeta>>>("[1,"));
}

TEST(LenientDecodable, PresentValuesKeepTheirOrder) {
  const auto decoded = sharedISO8601Decoder.decode<std::vector<LenientDecodable<std::string>>>(R"(["a",1,"b",null])");
  ASSERT_TRUE(decoded);
  EXPECT_THAT(presentValues(*decoded), ElementsAreArray({"a", "b"}));
}

}  // namespace
}  // namespace vorlix
