/*
 * Checks how provider blocks and citations turn into typed values, and when they turn into none. A
 * server block keeps its JSON as text, so the tests build an object, dump it and let the accessors
 * read it back. An accessor gives nullopt for a block of another type or for text it cannot use,
 * while webSearches pairs searches with results across a list of blocks. The thinking and citation
 * tests stand apart and share no state with these.
 */
#include "agent/model/AgentServerBlock.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "agent/model/AgentCitation.h"
#include "agent/model/AgentThinkingBlock.h"
#include "agent/model/AgentWebSearches.h"

namespace vorlix {
namespace {

using nlohmann::json;
using Results = std::vector<AgentServerBlock::SearchResult>;

// Dumps the object to text, so the accessors under test have to parse it; the offset plays no part
// in these checks.
AgentServerBlock block(std::string type, const json& object) {
  return {.type = std::move(type), .json = object.dump(), .textOffset = 0};
}

TEST(AgentServerBlock, DerivedValues) {
  const json search = {{"type", "server_tool_use"}, {"id", "srv_1"}, {"name", "web_search"},
                       {"input", {{"query", "weather"}}}};
  const AgentServerBlock use = block("server_tool_use", search);
  EXPECT_EQ(use.toolUseId(), "srv_1");
  EXPECT_EQ(use.webSearchQuery(), "weather");
  EXPECT_EQ(use.resultToolUseId(), std::nullopt);

  // The input still holds a query here, so it is the name that keeps webSearchQuery from
  // answering. The id is read for either tool.
  json fetch = search;
  fetch["name"] = "web_fetch";
  EXPECT_EQ(block("server_tool_use", fetch).toolUseId(), "srv_1");
  EXPECT_EQ(block("server_tool_use", fetch).webSearchQuery(), std::nullopt);

  // Four entries go in and three come out: the one without a url is dropped, and a title that is
  // missing or, like 3, not text is replaced by the url.
  const AgentServerBlock result =
      block("web_search_tool_result",
            {{"tool_use_id", "srv_1"},
             {"content", json::array({{{"url", "https://a.example/"}, {"title", "A"}},
                                      {{"url", "https://b.example/"}},
                                      {{"title", "no url"}},
                                      {{"url", "https://c.example/"}, {"title", 3}}})}});
  EXPECT_EQ(result.resultToolUseId(), "srv_1");
  EXPECT_EQ(result.webSearchResults(), (Results{{"A", "https://a.example/"},
                                                {"https://b.example/", "https://b.example/"},
                                                {"https://c.example/", "https://c.example/"}}));
  EXPECT_EQ(result.webSearchErrorCode(), std::nullopt);
  EXPECT_EQ(result.toolUseId(), std::nullopt);

  // A failed search has an object as its content where a successful one has an array, so one of
  // the two accessors answers and the other gives nullopt.
  const AgentServerBlock failed =
      block("web_search_tool_result", {{"tool_use_id", "srv_1"}, {"content", {{"error_code", "max_uses_exceeded"}}}});
  EXPECT_EQ(failed.webSearchErrorCode(), "max_uses_exceeded");
  EXPECT_EQ(failed.webSearchResults(), std::nullopt);

  // An empty array is a search that found nothing and must stay distinct from nullopt, which means
  // there is no result list.
  EXPECT_EQ(block("web_search_tool_result", {{"content", json::array()}}).webSearchResults(), Results{});
  // Not all objects: no list at all.
  EXPECT_EQ(block("web_search_tool_result", {{"content", json::array({1})}}).webSearchResults(), std::nullopt);
  // The same empty array under another block type gives nullopt, so the type is part of the
  // decision.
  EXPECT_EQ(block("other_result", {{"content", json::array()}}).webSearchResults(), std::nullopt);

  // Text that does not parse has to come out as nullopt; an exception would fail the test.
  const AgentServerBlock broken{.type = "server_tool_use", .json = "{not json", .textOffset = 0};
  EXPECT_EQ(broken.toolUseId(), std::nullopt);
  // This text does parse, but its top level is an array, so it has no content key to look up.
  const AgentServerBlock array{.type = "web_search_tool_result", .json = "[]", .textOffset = 0};
  EXPECT_EQ(array.webSearchResults(), std::nullopt);
}

TEST(AgentWebSearches, EachSearchTakesItsAnswer) {
  // s1 gets no result, f1 is a fetch, s2 is answered by an error and the last result names an id
  // that no search has. Pairing by position instead of by id would hand the error to s1.
  const std::vector<AgentServerBlock> blocks = {
      block("server_tool_use", {{"id", "s1"}, {"name", "web_search"}, {"input", {{"query", "one"}}}}),
      block("server_tool_use", {{"id", "f1"}, {"name", "web_fetch"}, {"input", {{"url", "x"}}}}),
      block("server_tool_use", {{"id", "s2"}, {"name", "web_search"}, {"input", {{"query", "two"}}}}),
      block("web_search_tool_result", {{"tool_use_id", "s2"}, {"content", {{"error_code", "unavailable"}}}}),
      block("web_search_tool_result", {{"tool_use_id", "nobody"}, {"content", json::array()}}),
  };
  // Two of the five blocks yield entries, in the order of the searches. The unanswered s1 is still
  // listed, with its last two members empty.
  const std::vector<AgentWebSearch> expected = {{"s1", "one", std::nullopt, std::nullopt},
                                                {"s2", "two", std::nullopt, "unavailable"}};
  EXPECT_EQ(webSearches(blocks), expected);
}

TEST(AgentThinkingBlock, Replayable) {
  // Redacted data decides when it is present; without it a non-empty signature is needed, so an
  // empty one counts like a missing one.
  const struct {
    std::optional<std::string> signature;
    std::optional<std::string> redacted;
    bool replayable;
  } cases[] = {
      {"sig", std::nullopt, true},
      {"sig", "", false},  // empty redacted data decides, the signature is not looked at
      {std::nullopt, "data", true},
      {std::nullopt, std::nullopt, false},
      {"", std::nullopt, false},
  };
  for (const auto& c : cases) {
    const AgentThinkingBlock thinking{.text = "t", .signature = c.signature, .redactedData = c.redacted};
    EXPECT_EQ(thinking.isReplayable(), c.replayable);
  }
}

TEST(AgentCitation, FromAProviderCitation) {
  // Without a url that is text there is no citation, whatever else is given.
  EXPECT_EQ(AgentCitation::fromProviderCitation({{"title", "T"}, {"cited_text", "q"}}), std::nullopt);
  EXPECT_EQ(AgentCitation::fromProviderCitation({{"url", 5}}), std::nullopt);
  const auto citation = AgentCitation::fromProviderCitation(
      {{"url", "https://x.example/a/b"}, {"type", "web_search_result_location"}, {"cited_text", "quoted"},
       {"encrypted_index", "Eo8B"}});
  ASSERT_TRUE(citation.has_value());
  EXPECT_EQ(citation->citedText, "quoted");
  EXPECT_EQ(citation->title, std::nullopt);
  EXPECT_EQ(citation->textStart, 0);
  EXPECT_EQ(citation->url, "https://x.example/a/b");
  // The default nlohmann object sorts its keys, so url comes last here though it was given first.
  // The text also carries encrypted_index through unchanged.
  EXPECT_EQ(citation->json,
            R"({"cited_text":"quoted","encrypted_index":"Eo8B","type":"web_search_result_location",)"
            R"("url":"https://x.example/a/b"})");
  // Text that is not UTF-8 does not serialise.
  EXPECT_EQ(AgentCitation::fromProviderCitation({{"url", "u"}, {"title", "\xFF"}}), std::nullopt);
}

}  // namespace
}  // namespace vorlix
