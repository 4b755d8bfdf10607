/*
 * Holds the settings' JSON form to its contract: which keys are written, that values survive a
 * round trip, and which bad values make decoding fail. The tests start from the encoded default or
 * from `everyFieldSet()`, often change single keys, and decode the result again. They rely on that
 * helper giving each field a value other than its default.
 */
#include "agent/store/ProjectAgentSettings.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "agent/testing/SettingsValues.h"
#include "base/SharedJSONCoders.h"

namespace vorlix {
namespace {

using nlohmann::json;
using ::testing::UnorderedElementsAreArray;

// Parsed back from the encoder's text, so that comparisons are between JSON values and the order
// of keys does not matter.
json encoded(const ProjectAgentSettings& settings) { return json::parse(*sharedISO8601Encoder.encode(settings)); }

// Takes a JSON value so that tests can edit single members, then goes through text as a stored
// file would.
Expected<ProjectAgentSettings> decoded(const json& value) {
  return sharedISO8601Decoder.decode<ProjectAgentSettings>(value.dump());
}

std::vector<std::string> keysOf(const json& object) {
  std::vector<std::string> keys;
  for (const auto& [key, _] : object.items()) keys.push_back(key);
  return keys;
}

TEST(ProjectAgentSettings, TheDefaultWritesExactlyThePlainFields) {
  const json value = encoded({});
  EXPECT_THAT(keysOf(value),
              UnorderedElementsAreArray({"systemPromptAddendum", "allowedTools", "approvalRules", "costCapUSD",
                                         "dailySpendCapUSD", "mode", "autoSummarizeAtFraction",
                                         "includeProjectContext", "includeGitLogInContext", "gitLogCount",
                                         "vectorIndexEnabled", "foldToolCalls", "thinkingBudgetTokens",
                                         "ollamaEndpoint", "ollamaModelName", "autoExplainBrokenBuild"}));
  EXPECT_EQ(value, json::parse(R"({"systemPromptAddendum":"","allowedTools":[],"approvalRules":[],
      "costCapUSD":5.0,"dailySpendCapUSD":25.0,"mode":"full","autoSummarizeAtFraction":0.75,
      "includeProjectContext":true,"includeGitLogInContext":true,"gitLogCount":20,"vectorIndexEnabled":false,
      "foldToolCalls":false,"thinkingBudgetTokens":0,"ollamaEndpoint":"","ollamaModelName":"qwen3-coder:30b",
      "autoExplainBrokenBuild":false})"));
  // The 23 optional fields have no key here and must come back absent for this to hold.
  EXPECT_EQ(decoded(value), ProjectAgentSettings{});
}

TEST(ProjectAgentSettings, EveryFieldRoundTrips) {
  const ProjectAgentSettings full = testing::everyFieldSet();
  const json value = encoded(full);
  // 39 is the number of rows in the key table: 16 plain fields and 23 optional ones. A new field
  // changes this count, and an optional one that `everyFieldSet()` leaves unset shows up here,
  // since its key is then missing.
  EXPECT_EQ(value.size(), 39u);
  EXPECT_EQ(value["payWith"], json::parse(R"({"provider:openai":"vorlixCredits"})"));
  EXPECT_EQ(value["providerAccounts"], json::parse(R"({"byProvider":{"anthropic":2}})"));
  EXPECT_EQ(value["approvalRules"][0]["originHost"], "example.org");
  EXPECT_EQ(decoded(value), full);
}

// Each field on its own: the default with that one key taken from the full
// value decodes to a value unequal to the default, which writes that key
// alone differently.
TEST(ProjectAgentSettings, EqualityAndCodingSeeEachField) {
  const json plain = encoded({});
  const json full = encoded(testing::everyFieldSet());
  // Walks the full value's keys, so an optional field unset there would be skipped without notice;
  // the count in the round-trip test covers that case.
  for (const auto& [key, value] : full.items()) {
    SCOPED_TRACE(key);
    json changed = plain;
    changed[key] = value;
    const Expected<ProjectAgentSettings> settings = decoded(changed);
    ASSERT_TRUE(settings) << settings.error().message;
    // Fails for a field whose full value equals its default, such as a `gitLogCount` of 20, as
    // well as for one that decoding ignores.
    EXPECT_NE(*settings, ProjectAgentSettings{});
    EXPECT_EQ(encoded(*settings), changed);
  }
}

// Each row spoils one key of an otherwise valid default, so that key alone can cause the failure.
// The fraction row matters because nlohmann's own conversion would turn 1.5 into the integer 1; it
// passes only if fields are read more strictly than that.
TEST(ProjectAgentSettings, BadValuesFailTheWhole) {
  const json plain = encoded({});
  const struct {
    const char* name;
    const char* key;
    json value;
  } rows[] = {
      {"a plain field missing", "mode", nullptr},
      {"an unknown mode", "mode", "everything"},
      {"text for a number", "costCapUSD", "5"},
      {"a fraction for an integer", "gitLogCount", 1.5},
      {"a number for a flag", "foldToolCalls", 1},
      {"text for a set", "allowedTools", "grep"},
      {"an unknown payment choice", "payWith", json::object({{"k", "bogus"}})},
      {"an unknown provider", "fallbackProvider", "acme"},
      {"an unknown effort", "reasoningEffort", "extreme"},
      {"an unknown permission", "harnessPermission", "root"},
      {"a rule without an id", "approvalRules", json::array({json::object({{"tool", "x"}, {"allow", true}})})},
      {"a rule without a tool",
       "approvalRules",
       json::array({json::object({{"id", "0B5E0C6A-7B0B-4E43-9E0E-2B8C7F7A1D01"}, {"allow", true}})})},
      {"a rule without its answer",
       "approvalRules",
       json::array({json::object({{"id", "0B5E0C6A-7B0B-4E43-9E0E-2B8C7F7A1D01"}, {"tool", "x"}})})},
      {"accounts without their map", "providerAccounts", json::object()},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    json value = plain;
    // A null in the table means that the key is removed, not that a JSON null is stored, so the
    // first row tests a missing `mode`.
    if (row.value.is_null()) {
      value.erase(row.key);
    } else {
      value[row.key] = row.value;
    }
    EXPECT_FALSE(decoded(value));
  }
  // An empty array has no fields to be wrong; it fails for not being an object.
  EXPECT_FALSE(decoded(json::array()));
}

TEST(ProjectAgentSettings, AbsentOrNullOptionalsReadAsAbsent) {
  json value = encoded({});
  // Two optionals are present as null while the others have no key at all, and both spellings must
  // read the same.
  value["autoApprove"] = nullptr;
  value["defaultModel"] = nullptr;
  EXPECT_EQ(decoded(value), ProjectAgentSettings{});
}

}  // namespace
}  // namespace vorlix
