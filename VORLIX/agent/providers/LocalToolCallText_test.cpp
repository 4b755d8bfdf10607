/*
 * Pins down how written tool calls are read from text, from the marker order and the JSON scan up
 * to the filtering of history and the making of call IDs. Most checks are tables with a reason or
 * the input printed on failure. The functions are called directly, without a gate, and only the ID
 * test carries state from one call to the next, in its set of used IDs.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <regex>
#include <string>
#include <vector>

#include "agent/providers/LocalToolCallGate.h"

namespace vorlix {
namespace {

namespace Text = LocalToolCallText;
using nlohmann::json;

// The order is part of the contract: the scan takes the first marker that fits, so a shorter one
// placed early would hide a longer one that begins the same way.
TEST(LocalToolCallText, MarkersLongestFirstInTheGivenOrderBetweenEqualLengths) {
  std::vector<std::string_view> order;
  for (const Text::Marker& marker : Text::markers()) order.push_back(marker.text);
  const std::vector<std::string_view> expected = {"<|python_tag|>", "</tool_call>", "[TOOL_CALLS]",
                                                  "<tool_call>",    "```json",      "```"};
  EXPECT_EQ(order, expected);
  EXPECT_EQ(Text::markers()[2].lowered, "[tool_calls]");
}

// `values` tells two endings apart: none when the text is refused, and an empty vector when it was
// read through but held no value.
struct ValuesCase {
  std::string text;
  std::optional<std::vector<json>> values;
  const char* why;
};

TEST(LocalToolCallText, JsonValuesReadsARunOfValuesBetweenMarkers) {
  const std::string fence = "```";
  const ValuesCase cases[] = {
      {"", std::vector<json>{}, "empty"},
      {" ,\n\t\r", std::vector<json>{}, "separators only"},
      {"<TOOL_CALL></Tool_Call>" + fence + "JSON", std::vector<json>{}, "markers only, any case"},
      {R"({"a": 1} [2])", std::vector<json>{json::object({{"a", 1}}), json::array({2})}, "an object and an array"},
      {fence + "json\n{}\n" + fence, std::vector<json>{json::object()}, "the json fence wins over the bare one"},
      {R"({"s": "}]\"{"})", std::vector<json>{json::object({{"s", "}]\"{"}})}, "brackets inside a string"},
      {R"({"a": 1} x)", std::nullopt, "a word after the value"},
      {"\"text\"", std::nullopt, "a bare string"},
      {"{\"a\": [1}", std::nullopt, "the brackets close but the JSON is broken"},
      {"{\"a\": 1", std::nullopt, "cut off"},
      {"{\"a\": \"\xFF\"}", std::nullopt, "a string that is not UTF-8"},
      {"\u00A0{}", std::nullopt, "only ASCII separators are skipped"},
  };
  // Comparing optionals checks both at once, whether the text was accepted and which values came
  // out in which order.
  for (const ValuesCase& c : cases) EXPECT_EQ(Text::jsonValues(c.text), c.values) << c.why;
}

TEST(LocalToolCallText, JsonValuesRefusesNestingDeeperThanTheLimit) {
  // nested(3) is "[[[]]]": as many closings as openings, thus one valid value whose only special
  // trait is its depth.
  const auto nested = [](int depth) { return std::string(depth, '[') + std::string(depth, ']'); };
  const auto deepest = Text::jsonValues(nested(Text::maxJSONDepth));
  ASSERT_TRUE(deepest.has_value());
  EXPECT_EQ(deepest->size(), 1u);
  // One level more than the accepted depth above, so the two checks fix the limit from both sides.
  EXPECT_EQ(Text::jsonValues(nested(Text::maxJSONDepth + 1)), std::nullopt);
  // A hostile reply of a million openings is refused without a parse.
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(Text::jsonValues(std::string(1'000'000, '[')), std::nullopt);
  EXPECT_FALSE(Text::looksLikeToolCall(std::string(1'000'000, '{')));
  // The bound is wide on purpose for slow machines; it catches a scan whose cost explodes with
  // length, not a small slowdown. A steady clock isn't moved by changes of the system time.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

// Rows come in near pairs: the bare name fails, and the same name after a tag succeeds. Arguments
// of 3 fail because they can't become an object, and in the mixed array the second element has no
// arguments, which is enough to fail it all.
TEST(LocalToolCallText, LooksLikeToolCallNeedsAMarkerOrArguments) {
  const std::pair<std::string, bool> cases[] = {
      {R"({"name": "x"})", false},
      {R"(<tool_call>{"name": "x"})", true},
      {R"([tool_calls][{"name": "x"}])", true},
      {R"({"name": "x", "arguments": 3})", false},
      {R"({"name": "x", "arguments": {}})", true},
      {R"([{"function": {"name": "x", "parameters": {}}}, {"name": "y", "arguments": "{}"}])", true},
      {R"([{"name": "x", "arguments": {}}, {"name": "y"}])", false},
      {R"({"name": "x", "parameters": {"type": "object", "properties": {}}})", false},
      {"plain words", false},
  };
  for (const auto& [text, looks] : cases) EXPECT_EQ(Text::looksLikeToolCall(text), looks) << text;
}

TEST(LocalToolCallText, FilterHistoryDropsOnlyAssistantTextCalls) {
  const std::string written = R"(<tool_call>{"name": "list", "arguments": {}}</tool_call>)";
  // Only the first message meets all conditions for being dropped. The others each miss one:
  // "tool_calls" is present, the role is user, the content is prose, the content is an array, the
  // role is absent, or the message isn't an object.
  const std::vector<json> history = {
      json::object({{"role", "assistant"}, {"content", written}}),
      json::object({{"role", "assistant"}, {"content", written}, {"tool_calls", json::array()}}),
      json::object({{"role", "user"}, {"content", written}}),
      json::object({{"role", "assistant"}, {"content", "Done."}}),
      json::object({{"role", "assistant"}, {"content", json::array({written})}}),
      json::object({{"content", written}}),
      json("not a message"),
  };
  const std::vector<json> kept = Text::filterHistory(history);
  // Starting at begin() + 1 also checks that the kept messages stay in order and unchanged.
  EXPECT_EQ(kept, std::vector<json>(history.begin() + 1, history.end()));
}

TEST(LocalToolCallText, UniqueCallIDsWithinOneReply) {
  Text::TextSet used;
  EXPECT_EQ(Text::uniqueCallID("call_7", "ollama_call_", used), "call_7");
  EXPECT_EQ(Text::uniqueCallID("call_7", "ollama_call_", used), "call_7_2");
  // A made-up ID counts as taken like any other, so asking for call_7_2 adds a suffix to the whole
  // of it.
  EXPECT_EQ(Text::uniqueCallID("call_7_2", "ollama_call_", used), "call_7_2_2");
  // Here the count goes on from call_7: suffix 2 is taken, so 3 is the first free one.
  EXPECT_EQ(Text::uniqueCallID("call_7", "ollama_call_", used), "call_7_3");
  const std::regex made("ollama_call_[0-9A-Fa-f]{32}");
  const std::string fresh = Text::uniqueCallID(std::nullopt, "ollama_call_", used);
  EXPECT_TRUE(std::regex_match(fresh, made)) << fresh;
  EXPECT_TRUE(std::regex_match(Text::uniqueCallID("", "ollama_call_", used), made));
  EXPECT_NE(Text::uniqueCallID(std::nullopt, "ollama_call_", used), fresh);
  EXPECT_TRUE(used.contains(fresh));
  // Four IDs from call_7 and three made from UUIDs, including the one for the empty candidate,
  // give 7.
  EXPECT_EQ(used.size(), 7u);
}

}  // namespace
}  // namespace vorlix
