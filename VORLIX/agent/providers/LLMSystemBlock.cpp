/*
 * Reduces a list of system blocks to one chat context or one text.
 */
#include "agent/providers/LLMSystemBlock.h"

#include "base/TrimmedText.h"

namespace vorlix {

std::optional<LLMChatContext> LLMSystemBlock::firstChatContext(std::span<const LLMSystemBlock> blocks) {
  for (const LLMSystemBlock& block : blocks) {
    if (block.chat) return block.chat;
  }
  return std::nullopt;
}

std::optional<std::string> LLMSystemBlock::joinedText(std::span<const LLMSystemBlock> blocks) {
  std::string joined;
  for (const LLMSystemBlock& block : blocks) {
    // Comparing addresses singles out the first block, so an empty text still gets its separator.
    if (&block != blocks.data()) joined += "\n\n";
    joined += block.text;
  }
  return trimmedNonEmpty(joined);
}

}  // namespace vorlix
