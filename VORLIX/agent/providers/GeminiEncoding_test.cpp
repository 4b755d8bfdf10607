// The conversation as Gemini contents, the tools as function declarations
// and their schemas as the interface accepts them.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "agent/providers/GeminiClient.h"
#include "base/testing/TemporaryFolder.h"

namespace vorlix {
namespace {

using nlohmann::json;

AnthropicMessage message(AgentRole role, std::vector<AnthropicContentBlock> blocks) {
  AnthropicMessage made;
  made.role = role;
  made.blocks = std::move(blocks);
  return made;
}

AnthropicToolUseBlock call(std::string id, std::string name, std::string input = "{}") {
  return AnthropicToolUseBlock{std::move(id), std::move(name), std::move(input), std::nullopt};
}

AnthropicToolResultBlock result(std::string id, std::string content, std::vector<std::string> images = {}) {
  return AnthropicToolResultBlock{std::move(id), std::move(content), false, std::move(images)};
}

json callPart(std::string_view name, json args) {
  return json::object({{"functionCall", json::object({{"name", name}, {"args", std::move(args)}})}});
}

json responsePart(std::string_view name, std::string_view content) {
  return json::object(
      {{"functionResponse",
        json::object({{"name", name}, {"response", json::object({{"content", content}})}})}});
}

json content(std::string_view role, json parts) { return json::object({{"role", role}, {"parts", std::move(parts)}}); }

TEST(GeminiEncoding, ACallCarriesItsStoredSignatureOrTheSkipMarkerForGemini3) {
  GeminiThoughtSignatures signatures;
  signatures.store("sig-A", "signed");
  const std::vector<AnthropicMessage> messages = {
      message(AgentRole::assistant, {call("signed", "ls"), call("unsigned", "cat")})};
  struct Case {
    const char* model;
    json unsignedSignature;
  };
  const Case cases[] = {{"Gemini-3-Pro", "skip_thought_signature_validator"},
                        {"gemini-3-flash", "skip_thought_signature_validator"},
                        {"gemini-2.5-pro", nullptr}};
  for (const Case& test : cases) {
    const json contents =
        GeminiClient::contentsJSON(messages, false, GeminiClient::isGemini3(test.model), signatures);
    const json& parts = contents.at(0).at("parts");
    EXPECT_EQ(parts.at(0).at("thoughtSignature"), "sig-A") << test.model;
    EXPECT_EQ(parts.at(1).value("thoughtSignature", json()), test.unsignedSignature) << test.model;
  }
}

TEST(GeminiEncoding, ContentsOfAConversation) {
  GeminiThoughtSignatures none;
  AnthropicToolUseBlock decoded = call("c2", "grep", "not json");
  decoded.decodedInput = json::object({{"pattern", "x"}});
  const std::vector<AnthropicMessage> messages = {
      message(AgentRole::user, {AnthropicTextBlock{"Hi"}, AnthropicTextBlock{""}, AnthropicTextBlock{" "}}),
      message(AgentRole::user, {AnthropicTextBlock{""}}),
      message(AgentRole::user, {result("c1", "before any call")}),
      message(AgentRole::assistant, {AnthropicTextBlock{"Looking"}, call("c1", "read", R"({"path":"a"})"), decoded,
                                     call("c3", "list", "[1]")}),
      message(AgentRole::user, {result("c1", "text of a"), result("c2", "no match"), result("c3", "")}),
      message(AgentRole::assistant, {call("c1", "write")}),
      message(AgentRole::user, {result("c1", "written")}),
  };
  const json expected = json::array({
      content("user", json::array({json::object({{"text", "Hi"}}), json::object({{"text", " "}})})),
      content("user", json::array({responsePart("tool", "before any call")})),
      content("model", json::array({json::object({{"text", "Looking"}}), callPart("read", {{"path", "a"}}),
                                    callPart("grep", {{"pattern", "x"}}), callPart("list", json::object())})),
      content("user", json::array({responsePart("read", "text of a"), responsePart("grep", "no match"),
                                   responsePart("list", "")})),
      content("model", json::array({callPart("write", json::object())})),
      content("user", json::array({responsePart("write", "written")})),
  });
  EXPECT_EQ(GeminiClient::contentsJSON(messages, true, false, none), expected);
}

// A PNG head: the attachment reads its size without decoding it.
constexpr unsigned char kPng[] = {0x89, 'P',  'N',  'G',  '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H',
                                  'D',  'R',  0,    0,    0,    2,    0,    0,    0, 2, 8, 2,  0,   0, 0};

TEST(GeminiEncoding, ImagesGoOnlyToAModelThatSees) {
  const testing::TemporaryFolder folder;
  const std::string png = (folder.path() / "shot.png").string();
  testing::writeFile(png, std::string_view(reinterpret_cast<const char*>(kPng), sizeof kPng));
  const std::string missing = (folder.path() / "gone.png").string();
  GeminiThoughtSignatures none;
  const std::vector<AnthropicMessage> messages = {
      message(AgentRole::assistant, {call("c1", "screenshot")}),
      message(AgentRole::user, {result("c1", "two shots", {png, missing, png})}),
      message(AgentRole::user, {AnthropicImageBlock{png}, AnthropicImageBlock{missing}, AnthropicTextBlock{"see"}}),
      message(AgentRole::user, {AnthropicImageBlock{png}}),
  };
  const json image = json::object(
      {{"inlineData", json::object({{"mimeType", "image/png"}, {"data", "iVBORw0KGgoAAAANSUhEUgAAAAIAAAACCAIAAAA="}})}});

  const json seen = GeminiClient::contentsJSON(messages, true, false, none);
  ASSERT_EQ(seen.size(), 5u) << seen.dump();
  EXPECT_EQ(seen[1], content("user", json::array({responsePart("screenshot", "two shots")})));
  EXPECT_EQ(seen[2], content("user", json::array({json::object({{"text", "Image(s) attached from the preceding tool "
                                                                         "result."}}),
                                                  image, image})));
  EXPECT_EQ(seen[3], content("user", json::array({image, json::object({{"text", "see"}})})));
  EXPECT_EQ(seen[4], content("user", json::array({image})));

  const json blind = GeminiClient::contentsJSON(messages, false, false, none);
  EXPECT_EQ(blind, json::array({seen[0], seen[1], content("user", json::array({json::object({{"text", "see"}})}))}));
}

TEST(GeminiEncoding, SchemasKeepOnlyWhatGeminiAccepts) {
  struct Case {
    const char* schema;
    const char* rewritten;
  };
  const Case cases[] = {
      {R"({"type": ["string", "null"], "additionalProperties": false})", R"({"type": "string", "nullable": true})"},
      {R"({"type": ["NULL", "integer"]})", R"({"type": "integer", "nullable": true})"},
      {R"({"type": ["null"]})", R"({"type": "null", "nullable": true})"},
      {R"({"type": []})", R"({"type": "string"})"},
      {R"({"type": ["string", 3]})", R"({"type": ["string", 3]})"},
      {R"({"type": "object", "$schema": "x", "properties": {"flag": true, "name": {"type": ["string", "null"],
           "const": "a", "description": "who"}}, "required": ["name"]})",
       R"({"type": "object", "properties": {"flag": true, "name": {"type": "string", "nullable": true,
           "description": "who"}}, "required": ["name"]})"},
      {R"({"type": "array", "items": {"type": "string", "examples": ["a"]}, "minItems": 1})",
       R"({"type": "array", "items": {"type": "string"}, "minItems": 1})"},
      {R"({"type": "array", "items": [{"type": "string", "x": 1}]})",
       R"({"type": "array", "items": [{"type": "string", "x": 1}]})"},
      {R"({"anyOf": [{"type": "string", "oneOf": []}, {"type": "null"}], "default": 3, "example": "e"})",
       R"({"anyOf": [{"type": "string"}, {"type": "null"}], "default": 3, "example": "e"})"},
      {R"({"type": "object", "patternProperties": {"x": {}}, "additionalProperties": {"type": "string"},
           "definitions": {"d": {"type": ["string", "null"]}}})",
       R"({"type": "object"})"},
  };
  for (const Case& test : cases) {
    EXPECT_EQ(GeminiClient::schemaForGemini(json::parse(test.schema)), json::parse(test.rewritten)) << test.schema;
  }
  EXPECT_EQ(GeminiClient::allowedSchemaKeys().size(), 22u);
}

TEST(GeminiEncoding, AFunctionDeclarationOfEveryLoading) {
  for (const auto loading : {AnthropicToolDef::Loading::eager, AnthropicToolDef::Loading::deferred}) {
    AnthropicToolDef tool;
    tool.name = "read_file";
    tool.description = "Reads a file.";
    tool.inputSchema = json::parse(R"({"type": "object", "additionalProperties": false,
                                       "properties": {"path": {"type": "string"}}})");
    tool.loading = loading;
    EXPECT_EQ(GeminiClient::functionDeclaration(tool),
              json::parse(R"({"name": "read_file", "description": "Reads a file.",
                              "parameters": {"type": "object", "properties": {"path": {"type": "string"}}}})"));
  }
}

}  // namespace
}  // namespace vorlix
