/*
 * Checks how a list of system blocks collapses into one text and one chat context, and when two
 * chat contexts count as equal. The `block` helper fixes caching to off, so the cases differ only
 * in their text and their optional chat. Expected values sit in tables or are compared pairwise,
 * and the chat contexts are told apart by their session ids, flags and web search modes.
 */
#include "agent/providers/LLMSystemBlock.h"

#include <gtest/gtest.h>

#include <vector>

namespace vorlix {
namespace {

LLMSystemBlock block(std::string text, std::optional<LLMChatContext> chat = std::nullopt) {
  return LLMSystemBlock{.text = std::move(text), .cacheable = false, .chat = std::move(chat)};
}

TEST(LLMSystemBlock, JoinedTextKeepsInnerSeparatorsAndTrimsTheEnds) {
  // Trimming applies to the joined text and not to each block: "a " and " b" keep their inner
  // blanks around the separator. Input that is blank throughout, the ideographic space U+3000
  // included, gives none and not an empty string.
  const std::vector<std::pair<std::vector<LLMSystemBlock>, std::optional<std::string>>> cases = {
      // The empty middle block still brings its two separators.
      {{block("  A"), block(""), block("B\n")}, "A\n\n\n\nB"},
      {{}, std::nullopt},
      {{block(" \n\t"), block("\u3000")}, std::nullopt},
      {{block("one")}, "one"},
      {{block("a "), block(" b")}, "a \n\n b"},
  };
  for (const auto& [blocks, joined] : cases) EXPECT_EQ(LLMSystemBlock::joinedText(blocks), joined);
}

TEST(LLMSystemBlock, FirstChatContextIsTheFirstPresentOne) {
  const LLMChatContext x{.sessionId = UUID(), .readOnly = false, .webSearch = std::nullopt};
  const LLMChatContext y{.sessionId = UUID(), .readOnly = true, .webSearch = AgentWebSearchMode::off()};
  // The block without a chat is skipped, and `x` wins over `y` by position.
  EXPECT_EQ(LLMSystemBlock::firstChatContext(std::vector{block("a"), block("b", x), block("c", y)}), x);
  EXPECT_EQ(LLMSystemBlock::firstChatContext(std::vector<LLMSystemBlock>{}), std::nullopt);
  EXPECT_EQ(LLMSystemBlock::firstChatContext(std::vector{block("a")}), std::nullopt);
}

TEST(LLMChatContext, EqualityOverEveryWebSearchShape) {
  const UUID session;
  const auto context = [&](std::optional<AgentWebSearchMode> mode, bool readOnly = false, UUID id = UUID()) {
    return LLMChatContext{.sessionId = id, .readOnly = readOnly, .webSearch = mode};
  };
  const std::optional<AgentWebSearchMode> shapes[] = {
      std::nullopt,
      AgentWebSearchMode::anthropicNative(5),
      AgentWebSearchMode::anthropicNative(6),
      AgentWebSearchMode::off(),
      AgentWebSearchMode::appTool(),
      AgentWebSearchMode::harness(),
  };
  // Compares all 36 ordered pairs, so only a shape against itself may be equal; the limits 5 and 6
  // show that the number inside a mode counts too.
  for (std::size_t i = 0; i < std::size(shapes); ++i) {
    for (std::size_t j = 0; j < std::size(shapes); ++j) {
      EXPECT_EQ(context(shapes[i], false, session) == context(shapes[j], false, session), i == j) << i << " " << j;
    }
  }
  EXPECT_NE(context(std::nullopt, false, session), context(std::nullopt, true, session));
  EXPECT_NE(context(std::nullopt, false, session), context(std::nullopt, false, UUID()));
}

}  // namespace
}  // namespace vorlix
