/*
 * Checks the Ollama encoding by comparing whole JSON values, so an extra key or a changed entry
 * order fails as surely as a wrong text. The schema and guidance tests run through tables of
 * inputs and expected results, and the conversation test sends one mixed history through
 * nativeMessages to see which blocks survive.
 */
#include "agent/providers/OllamaClient.h"

#include <gtest/gtest.h>

#include <vector>

namespace vorlix {
namespace {

using nlohmann::json;

// Both schemas are JSON text, parsed in the loop; why is printed when the row fails.
struct SchemaCase {
  const char* schema;
  const char* simplified;
  const char* why;
};

// The rows cover how a type is chosen from a list, which keys are followed downwards, and what has
// to pass through unchanged.
TEST(OllamaEncoding, SchemaTypeListsBecomeOneType) {
  const SchemaCase cases[] = {
      {R"({"type": ["null", "integer"]})", R"({"type": "integer"})", "the first type that is not null"},
      {R"({"type": []})", R"({"type": "string"})", "no type at all"},
      {R"({"type": ["NULL", "null"]})", R"({"type": "NULL"})", "only nulls: the first, as written"},
      {R"({"type": ["null", 3]})", R"({"type": ["null", 3]})", "a list that is not of names"},
      {R"({"type": "object", "properties": {"a": {"type": ["string", "null"]}, "b": true}})",
       R"({"type": "object", "properties": {"a": {"type": "string"}, "b": true}})",
       "properties simplified, other values kept"},
      {R"({"anyOf": [{"type": ["string", "null"]}], "oneOf": [{"type": []}]})",
       R"({"anyOf": [{"type": ["string", "null"]}], "oneOf": [{"type": []}]})", "anyOf and oneOf not visited"},
      {R"({"items": {"properties": {"x": {"type": ["null", "number"]}}}})",
       R"({"items": {"properties": {"x": {"type": "number"}}}})", "items, and properties below them"},
      {R"({"additionalProperties": {"type": ["boolean", "null"]}})", R"({"additionalProperties": {"type": "boolean"}})",
       "an additionalProperties object"},
      {R"({"additionalProperties": true, "enum": ["a", null], "required": ["a"]})",
       R"({"additionalProperties": true, "enum": ["a", null], "required": ["a"]})", "a flag there, enum and required"},
      {R"([{"type": ["string", "null"]}])", R"([{"type": ["string", "null"]}])", "not an object"},
  };
  for (const SchemaCase& c : cases) {
    const json schema = json::parse(c.schema);
    EXPECT_EQ(OllamaClient::schemaForOllama(schema), json::parse(c.simplified)) << c.why;
    // The input is compared with a fresh parse of its own text, to show that only the returned
    // copy was simplified.
    EXPECT_EQ(schema, json::parse(c.schema)) << c.why;
  }
}

// The definition is marked as deferred, but the expected entry has no key for that. Its ["object",
// "null"] type arrives as "object", which shows that toolJSON simplifies the schema on the way.
TEST(OllamaEncoding, ToolEntryCarriesTheSimplifiedSchemaWithoutLoading) {
  const AnthropicToolDef tool{.name = "read_file",
                              .description = "Reads a file.",
                              .inputSchema = json::object({{"type", json::array({"object", "null"})}}),
                              .loading = AnthropicToolDef::Loading::deferred};
  EXPECT_EQ(OllamaClient::toolJSON(tool),
            json::parse(R"({"type": "function", "function": {"name": "read_file", "description": "Reads a file.",
                            "parameters": {"type": "object"}}})"));
}

TEST(OllamaEncoding, GuidanceIsItsOwnFirstSystemEntryOrAppended) {
  const std::string guidance(OllamaClient::smallModelToolGuidance);
  // Pins the length, so an edit that makes the guidance longer or shorter has to be repeated here.
  EXPECT_EQ(guidance.size(), 152u);
  const json user = json::object({{"role", "user"}, {"content", "hi"}});
  const json guidanceEntry = json::object({{"role", "system"}, {"content", guidance}});
  // Each pair holds the input list and the guided one. An empty list and a list without a system
  // entry get the guidance in front, and a system text gets it appended after a blank line. A
  // system entry whose content is the number 1 can't be appended to, so it moves to second place
  // behind a new one.
  const std::pair<std::vector<json>, std::vector<json>> cases[] = {
      {{}, {guidanceEntry}},
      {{user}, {guidanceEntry, user}},
      {{json::object({{"role", "system"}, {"content", "Be brief."}}), user},
       {json::object({{"role", "system"}, {"content", "Be brief.\n\n" + guidance}}), user}},
      {{json::object({{"role", "system"}, {"content", 1}})},
       {guidanceEntry, json::object({{"role", "system"}, {"content", 1}})}},
  };
  for (const auto& [messages, guided] : cases) EXPECT_EQ(OllamaClient::addToolGuidance(messages), guided);
}

// Fills in the fields these tests leave empty, so that a case shows only its role and blocks.
AnthropicMessage message(AgentRole role, std::vector<AnthropicContentBlock> blocks) {
  return AnthropicMessage{.role = role, .blocks = std::move(blocks), .thinking = {}, .native = std::nullopt};
}

TEST(OllamaEncoding, ConversationEntries) {
  // The leading space of the first block and the trailing line break of the second are missing
  // from the expected system text, and a blank line stands between the two.
  const std::vector<LLMSystemBlock> system = {{.text = " You help.", .cacheable = true, .chat = std::nullopt},
                                              {.text = "Be brief.\n", .cacheable = false, .chat = std::nullopt}};
  // Five messages give five entries after the system one: the message with two tool results gives
  // two, and the one with only an image gives none. The first image and the tool result inside the
  // assistant message vanish without a trace.
  const std::vector<AnthropicMessage> messages = {
      message(AgentRole::user,
              {AnthropicTextBlock{"one"}, AnthropicImageBlock{"/tmp/a.png"}, AnthropicTextBlock{"two"}}),
      message(AgentRole::assistant,
              {AnthropicTextBlock{"A"}, AnthropicTextBlock{"B"},
               AnthropicToolUseBlock{.id = "c1", .name = "list", .inputJSON = "{broken", .decodedInput = std::nullopt},
               AnthropicToolUseBlock{.id = "c2", .name = "read", .inputJSON = "{}",
                                     .decodedInput = json::object({{"path", "x"}})},
               AnthropicToolUseBlock{.id = "c3", .name = "count", .inputJSON = "7", .decodedInput = std::nullopt},
               AnthropicToolResultBlock{.toolUseId = "old", .content = "skipped", .isError = false, .imagePaths = {}}}),
      message(AgentRole::user,
              {AnthropicTextBlock{"dropped"},
               AnthropicToolResultBlock{.toolUseId = "c1", .content = "a b", .isError = true, .imagePaths = {"/i"}},
               AnthropicToolResultBlock{.toolUseId = "c2", .content = "x!", .isError = false, .imagePaths = {}}}),
      message(AgentRole::user, {AnthropicImageBlock{"/tmp/only.png"}}),
      message(AgentRole::assistant, {}),
  };
  // The calls show the three sources of arguments: "{broken" doesn't parse and becomes {}, c2
  // takes its decoded path over the "{}" text, and c3 keeps the bare 7. The text "dropped" is
  // missing because tool results share its message, and the error flag of c1 isn't sent.
  const json expected = json::parse(R"([
    {"role": "system", "content": "You help.\n\nBe brief."},
    {"role": "user", "content": "one\ntwo"},
    {"role": "assistant", "content": "AB", "tool_calls": [
      {"id": "c1", "function": {"name": "list", "arguments": {}}},
      {"id": "c2", "function": {"name": "read", "arguments": {"path": "x"}}},
      {"id": "c3", "function": {"name": "count", "arguments": 7}}]},
    {"role": "tool", "tool_call_id": "c1", "content": "a b"},
    {"role": "tool", "tool_call_id": "c2", "content": "x!"},
    {"role": "assistant", "content": ""}
  ])");
  EXPECT_EQ(json(OllamaClient::nativeMessages(system, messages)), expected);
  // With neither system text nor messages the list is empty; no blank system entry is made up.
  EXPECT_EQ(json(OllamaClient::nativeMessages({}, {})), json::array());
}

}  // namespace
}  // namespace vorlix
