/*
 * Checks the JSON built for single messages, with no client or server, as the encoding functions
 * are static. Most tests make a message with providerMessage(), take its parts through content()
 * and compare them with parsed JSON, so the order of keys is free while the order of parts and the
 * exact set of fields are not. Image cases write real files to a temporary folder, because the
 * encoder loads images by path.
 */
#include <gtest/gtest.h>

#include "agent/providers/AnthropicClient.h"
#include "agent/testing/ProviderMessages.h"
#include "base/Base64.h"
#include "base/testing/TemporaryFolder.h"

namespace vorlix {
namespace {

using nlohmann::json;

// A whole 1 by 1 PNG, as any decoder reads it.
constexpr std::string_view kPixelPng =
    "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNkYPhfDwAChwGA60e6kgAAAABJRU5ErkJggg==";

json content(const AnthropicMessage& message, bool thinkingOn = false) {
  return AnthropicClient::messagesJSON(message, thinkingOn)["content"];
}

AgentCitation citationAt(std::int64_t start, std::string url) {
  // Braced initialisers are evaluated from left to right, so the address is copied into the JSON
  // text before the last one moves it away.
  return {json::object({{"type", "web_search_result_location"}, {"url", url}}).dump(), start, std::move(url)};
}

TEST(AnthropicEncodingTest, ToolUseIDsKeepOnlyTheAlphabetPerCharacter) {
  // One underscore stands for one character as a reader sees it, however many bytes it takes. The
  // joined emoji is a single character of eleven bytes, and CRLF counts as one character too,
  // which gives "a_b_c" and not "a_b__c".
  const std::pair<std::string, std::string> cases[] = {
      {"call:1/\xC3\xA4", "call_1__"},   // precomposed a-umlaut
      {"call:1/a\xCC\x88", "call_1__"},  // a and a combining diaeresis: one character
      {"toolu_01-AbZ", "toolu_01-AbZ"},
      {"", "toolu_empty"},
      {"\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9", "_"},  // joined emoji
      {"a b\r\nc", "a_b_c"},
  };
  for (const auto& [id, sent] : cases) EXPECT_EQ(AnthropicClient::sanitizedToolUseID(id), sent) << id;

  const AnthropicMessage call =
      testing::providerMessage(AgentRole::assistant, {AnthropicToolUseBlock{"", "run", "not json", std::nullopt}});
  EXPECT_EQ(content(call)[0], json::parse(R"({"type":"tool_use","id":"toolu_empty","name":"run","input":{}})"));
  const AnthropicMessage result =
      testing::providerMessage(AgentRole::user, {AnthropicToolResultBlock{"", "done", true, {}}});
  EXPECT_EQ(content(result)[0],
            json::parse(R"({"type":"tool_result","tool_use_id":"toolu_empty","content":"done","is_error":true})"));
}

TEST(AnthropicEncodingTest, ToolInputPrefersTheDecodedObject) {
  // The second call's text and decoded object disagree on purpose; only then does the outcome show
  // which of them was used.
  const AnthropicMessage call = testing::providerMessage(
      AgentRole::assistant, {AnthropicToolUseBlock{"a", "run", R"({"cmd":"ls"})", std::nullopt},
                             AnthropicToolUseBlock{"b", "run", R"({"cmd":"stale"})", json::object({{"cmd", "pwd"}})}});
  EXPECT_EQ(content(call)[0]["input"], json::object({{"cmd", "ls"}}));
  EXPECT_EQ(content(call)[1]["input"], json::object({{"cmd", "pwd"}}));
}

TEST(AnthropicEncodingTest, ImagesGoInlineAndUnusableOnesAreLeftOut) {
  const testing::TemporaryFolder folder;
  const auto bytes = base64Decode(kPixelPng);
  ASSERT_TRUE(bytes);
  const std::string png = (folder.path() / "shot.png").string();
  // The size is passed explicitly because PNG data contains zero bytes, at which a view made from
  // the pointer alone would stop.
  testing::writeFile(png, std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
  const std::string missing = (folder.path() / "gone.png").string();
  // Expects the very base64 text the file was written from, so the image has to go out byte for
  // byte.
  const json imagePart = {{"type", "image"},
                          {"source", {{"type", "base64"}, {"media_type", "image/png"}, {"data", kPixelPng}}}};

  // The missing file is skipped without spoiling the good one after it, and the empty text adds no
  // part, which leaves an array of one image.
  const AnthropicMessage onlyImage =
      testing::providerMessage(AgentRole::user, {AnthropicToolResultBlock{"t1", "", false, {missing, png}}});
  EXPECT_EQ(content(onlyImage)[0]["content"], json::array({imagePart}));
  const AnthropicMessage withText =
      testing::providerMessage(AgentRole::user, {AnthropicToolResultBlock{"t1", "see", false, {png}}});
  EXPECT_EQ(content(withText)[0]["content"], json::array({json::parse(R"({"type":"text","text":"see"})"), imagePart}));
  // With no image loaded the content falls back to the bare string, not to an array holding one
  // text part.
  const AnthropicMessage imageMissing =
      testing::providerMessage(AgentRole::user, {AnthropicToolResultBlock{"t1", "see", false, {missing}}});
  EXPECT_EQ(content(imageMissing)[0]["content"], "see");

  const AnthropicMessage attached =
      testing::providerMessage(AgentRole::user, {AnthropicImageBlock{png}, AnthropicTextBlock{"what is it?"}});
  EXPECT_EQ(content(attached), json::array({imagePart, json::parse(R"({"type":"text","text":"what is it?"})")}));
  // The same unusable image gives two outcomes by role: the user's message gets the notice in its
  // place, the assistant's goes out with no parts.
  const AnthropicMessage unusable = testing::providerMessage(AgentRole::user, {AnthropicImageBlock{missing}});
  EXPECT_EQ(AnthropicClient::messagesJSON(unusable, false), json::parse(R"({"role":"user","content":[{"type":"text",
                "text":"[An attached image could not be loaded and was left out.]"}]})"));
  const AnthropicMessage emptyReply = testing::providerMessage(AgentRole::assistant, {AnthropicImageBlock{missing}});
  EXPECT_EQ(AnthropicClient::messagesJSON(emptyReply, false), json::parse(R"({"role":"assistant","content":[]})"));
}

TEST(AnthropicEncodingTest, ReasoningGoesFirstAndOnlyWithThinkingOn) {
  // Of the four blocks two survive: the signed one, and the one with redacted data, whose text and
  // signature are left behind. The unsigned block and the one with empty strings have nothing that
  // can be sent back.
  const AnthropicMessage reply = testing::providerMessage(AgentRole::assistant, {AnthropicTextBlock{"answer"}},
                                                          {{"plain", "sig", std::nullopt},
                                                           {"hidden", "sig", "opaque"},
                                                           {"unsigned", std::nullopt, std::nullopt},
                                                           {"empty", "", ""}});
  EXPECT_EQ(content(reply, true), json::parse(R"([{"type":"thinking","thinking":"plain","signature":"sig"},
      {"type":"redacted_thinking","data":"opaque"},{"type":"text","text":"answer"}])"));
  EXPECT_EQ(content(reply, false), json::parse(R"([{"type":"text","text":"answer"}])"));
  // Thinking is on and the block is signed, yet it must not appear, because the message is the
  // user's.
  const AnthropicMessage user =
      testing::providerMessage(AgentRole::user, {AnthropicTextBlock{"q"}}, {{"plain", "sig", std::nullopt}});
  EXPECT_EQ(content(user, true), json::parse(R"([{"type":"text","text":"q"}])"));
}

TEST(AnthropicEncodingTest, ANativeReplyIsCutBackIntoItsBlocks) {
  const std::string search = R"({"type":"server_tool_use","id":"srv_1","name":"web_search","input":{"query":"q"}})";
  const std::string results = R"({"type":"web_search_tool_result","tool_use_id":"srv_1","content":[]})";
  // One reply as stored, with positions in UTF-16 units, and the parts it must be cut into, in
  // order.
  struct Case {
    std::string name;
    AgentNativeReply native;
    json parts;
  };
  // In the first case break and citation share the cut 5, so the 11 units split into 0 to 5 and 5
  // to 11. In the second the length is 8 and the positions clamp to the cuts 0, 3 and 8, which
  // puts the search first and its results last. In the fourth the cuts are 0, 8, 10 and 19: the
  // segment from 8 to 10 is only line breaks and is dropped, as is the block that does not parse.
  const Case cases[] = {
      {"a break and a citation at 5",
       {"Hello world", {}, {citationAt(5, "https://a.example")}, {5}},
       json::parse(R"([{"type":"text","text":"Hello"},{"type":"text","text":" world",
           "citations":[{"type":"web_search_result_location","url":"https://a.example"}]}])")},
      {"positions clamped into the text",
       {"Hi there", {{"server_tool_use", search, -4}, {"web_search_tool_result", results, 99}}, {}, {-1, 3, 1000}},
       json::array({json::parse(search), json::parse(R"({"type":"text","text":"Hi "})"),
                    json::parse(R"({"type":"text","text":"there"})"), json::parse(results)})},
      {"an empty text with two server blocks",
       {"", {{"server_tool_use", search, 0}, {"web_search_tool_result", results, 0}}, {}, {}},
       json::array({json::parse(search), json::parse(results)})},
      {"a search between two text blocks, blank segments dropped",
       {"Looking.\n\nFound it.", {{"server_tool_use", search, 8}, {"bad", "not json", 8}}, {}, {8, 10}},
       json::array({json::parse(R"({"type":"text","text":"Looking."})"), json::parse(search),
                    json::parse(R"({"type":"text","text":"Found it."})")})},
      // U+1F600 counts two units: the break at 3 falls after it.
      {"an emoji before the break",
       {"\xF0\x9F\x98\x80 ab", {}, {}, {3}},
       json::parse(R"([{"type":"text","text":"\ud83d\ude00 "},{"type":"text","text":"ab"}])")},
      {"a cut inside a surrogate pair moves to its start",
       {"a\xF0\x9F\x98\x80"
        "b",
        {},
        {citationAt(2, "https://b.example")},
        {}},
       json::parse(R"([{"type":"text","text":"a"},{"type":"text","text":"\ud83d\ude00b",
           "citations":[{"type":"web_search_result_location","url":"https://b.example"}]}])")},
  };
  // In the last case the emoji takes units 1 and 2, so the cut at 2 splits its pair. Both segments
  // fall back to unit 1, which gives "a" and then the whole emoji with "b", nothing lost or
  // doubled.
  for (const Case& c : cases) {
    EXPECT_EQ(json(AnthropicClient::nativeContentParts(c.native)), c.parts) << c.name;
  }
}

TEST(AnthropicEncodingTest, AReplyWithNativePartsSendsItsTextOnlyOnce) {
  // The text block repeats the native text, as a stored reply does, and must be left out, while
  // the tool call beside it is still sent after the native part.
  const AnthropicMessage reply = testing::providerMessage(
      AgentRole::assistant, {AnthropicTextBlock{"Hello world"}, AnthropicToolUseBlock{"c1", "run", "{}", std::nullopt}},
      {}, AgentNativeReply{"Hello world", {}, {}, {}});
  EXPECT_EQ(content(reply), json::parse(R"([{"type":"text","text":"Hello world"},
      {"type":"tool_use","id":"c1","name":"run","input":{}}])"));
}

}  // namespace
}  // namespace vorlix
