/*
 * Pins how a reply is rebuilt into content blocks: where the text is cut, in which order blocks
 * come out at a cut, and what is dropped. Each test fills only the message fields it needs and
 * compares the complete JSON array, so order and extra blocks count too. The last test covers the
 * choice of thinking blocks to send back.
 */
#include "agent/model/AgentReplyBlocks.h"

#include <gtest/gtest.h>

#include <unicode/unistr.h>

#include <nlohmann/json.hpp>

namespace vorlix {
namespace {

using nlohmann::json;

// ICU's count of UTF-16 units, independent of ours.
std::int64_t units(std::string_view text) { return icu::UnicodeString::fromUTF8(text).length(); }

json text(std::string_view segment) { return {{"type", "text"}, {"text", segment}}; }

TEST(AgentReplyBlocks, CutsAtUtf16PositionsAndPlacesServerBlocksAndCitations) {
  // Five letters, a space and an emoji that takes two UTF-16 units make 8, against 11 bytes and 7
  // code points, so counting in the wrong unit moves the cut.
  const std::string first = "h\u00e9llo \U0001F44B";
  const std::string second = " w\u00f6rld";
  const std::int64_t cut = units(first);
  ASSERT_EQ(cut, 8);
  const json server = {{"type", "server_tool_use"}, {"id", "s"}};
  const json cited = {{"url", "https://x.example/"}};
  AgentMessage reply;
  reply.role = AgentRole::assistant;
  reply.text = first + second;
  // The text break and the server block share position 8, which must give one cut and no empty
  // segment between them.
  reply.textBreaks = std::vector<std::int64_t>{cut};
  reply.serverBlocks = std::vector<AgentServerBlock>{{.type = "server_tool_use", .json = server.dump(), .textOffset = cut}};
  reply.citations = std::vector<AgentCitation>{{.json = cited.dump(), .textStart = 0, .url = "https://x.example/"}};
  json withCitation = text(first);
  withCitation["citations"] = json::array({cited});
  // The citation starts at 0 and so joins the first segment; the server block stands between the
  // two texts.
  EXPECT_EQ(rebuildContentBlocks(reply), json::array({withCitation, server, text(second)}));
}

TEST(AgentReplyBlocks, OffsetsOutsideTheTextAreClamped) {
  AgentMessage reply;
  reply.text = "ab";
  const json early = {{"type", "early"}};
  const json late = {{"type", "late"}};
  // Stored in reverse of the expected order: 99 is clamped to 2 and -4 to 0, so position decides
  // and not the place in the list.
  reply.serverBlocks = std::vector<AgentServerBlock>{{.type = "late", .json = late.dump(), .textOffset = 99},
                                                      {.type = "early", .json = early.dump(), .textOffset = -4}};
  EXPECT_EQ(rebuildContentBlocks(reply), json::array({early, text("ab"), late}));
}

TEST(AgentReplyBlocks, BlankSegmentsAndBrokenBlocksAreLeftOut) {
  const json cited = {{"url", "u"}};
  AgentMessage reply;
  reply.text = "one \n two";
  // With the ends 0 and 9 these cut the text into "one", " \n", " " and "two".
  reply.textBreaks = std::vector<std::int64_t>{3, 5, 6};
  // The first text is valid JSON but an array, the second does not parse; neither leaves a block
  // at position 3.
  reply.serverBlocks = std::vector<AgentServerBlock>{{.type = "x", .json = "[1]", .textOffset = 3},
                                                      {.type = "x", .json = "not json", .textOffset = 3}};
  reply.citations = std::vector<AgentCitation>{{.json = cited.dump(), .textStart = 5, .url = "u"}};
  // " \n" between 3 and 5 is blank and dropped; " " from 5 to 6 is kept for
  // its citation.
  json kept = text(" ");
  kept["citations"] = json::array({cited});
  EXPECT_EQ(rebuildContentBlocks(reply), json::array({text("one"), kept, text("two")}));
  // With no text every offset clamps to 0, the only cut, so no segment is left to carry the
  // citation.
  reply.text.clear();
  EXPECT_EQ(rebuildContentBlocks(reply), json::array());
}

TEST(AgentReplyBlocks, ReplayableThinking) {
  AgentMessage reply;
  // In turn: signed only, signed with redacted data, neither, and signed with empty redacted data.
  // The second must go out as redacted, the third not at all, and the fourth by its signature.
  reply.thinking = std::vector<AgentThinkingBlock>{
      {.text = "plan", .signature = "sig", .redactedData = std::nullopt},
      {.text = "", .signature = "ignored", .redactedData = "opaque"},
      {.text = "unsigned", .signature = std::nullopt, .redactedData = std::nullopt},
      {.text = "empty redaction", .signature = "sig", .redactedData = ""},
  };
  EXPECT_EQ(replayableThinking(reply),
            json::array({{{"type", "thinking"}, {"thinking", "plan"}, {"signature", "sig"}},
                         {{"type", "redacted_thinking"}, {"data", "opaque"}},
                         {{"type", "thinking"}, {"thinking", "empty redaction"}, {"signature", "sig"}}}));
}

}  // namespace
}  // namespace vorlix
