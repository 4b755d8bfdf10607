/*
 * Turns a stored reply back into provider content blocks. The text, server blocks and citations
 * are merged by position: all recorded offsets become one sorted list of cuts, and a single pass
 * over it emits what belongs at each. Thinking blocks carry no position and are returned as a
 * separate array.
 */
#include "agent/model/AgentReplyBlocks.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "agent/model/RecordFields.h"
#include "base/TrimmedText.h"
#include "base/Utf8.h"

namespace vorlix {

using record_fields::parsedObject;

nlohmann::json rebuildContentBlocks(const AgentMessage& message) {
  // Offsets count UTF-16 units, so the length must as well; the byte size would be too large for
  // text beyond ASCII.
  const auto length = static_cast<std::int64_t>(utf16Length(message.text));
  const auto clamped = [length](std::int64_t position) { return std::clamp<std::int64_t>(position, 0, length); };
  const std::vector<AgentServerBlock> servers = message.serverBlocks.value_or(std::vector<AgentServerBlock>());
  const std::vector<AgentCitation> citations = message.citations.value_or(std::vector<AgentCitation>());

  std::vector<std::int64_t> cuts{0, length};
  for (const std::int64_t position : message.textBreaks.value_or(std::vector<std::int64_t>())) {
    cuts.push_back(clamped(position));
  }
  for (const AgentServerBlock& block : servers) cuts.push_back(clamped(block.textOffset));
  for (const AgentCitation& citation : citations) cuts.push_back(clamped(citation.textStart));
  // `unique` removes only neighbours, so the sort has to come first. For "ab" with offsets 99 and
  // -4 the cuts are 0, 2, 2, 0, which leave 0 and 2; an empty text leaves the single cut 0.
  std::ranges::sort(cuts);
  cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());

  nlohmann::json blocks = nlohmann::json::array();
  for (std::size_t index = 0; index < cuts.size(); ++index) {
    const std::int64_t cut = cuts[index];
    // Blocks sharing a cut keep their stored order. The comparison must clamp as the cuts did, or
    // an offset outside the text would match none.
    for (const AgentServerBlock& block : servers) {
      if (clamped(block.textOffset) != cut) continue;
      if (auto object = parsedObject(block.json)) blocks.push_back(std::move(*object));
    }
    // Tested after the server blocks, so those at the end of the text are still emitted; no
    // segment follows the last cut.
    if (index + 1 == cuts.size()) break;
    nlohmann::json cited = nlohmann::json::array();
    for (const AgentCitation& citation : citations) {
      if (clamped(citation.textStart) != cut) continue;
      if (auto object = parsedObject(citation.json)) cited.push_back(std::move(*object));
    }
    const std::string_view segment = utf16Slice(message.text, static_cast<std::size_t>(cut),
                                                static_cast<std::size_t>(cuts[index + 1]));
    // A blank segment stays when a citation starts at it, since the citation needs a text block to
    // hang on.
    if (cited.empty() && !trimmedNonEmpty(segment)) continue;
    nlohmann::json text = {{"type", "text"}, {"text", std::string(segment)}};
    if (!cited.empty()) text["citations"] = std::move(cited);
    blocks.push_back(std::move(text));
  }
  return blocks;
}

nlohmann::json replayableThinking(const AgentMessage& message) {
  nlohmann::json blocks = nlohmann::json::array();
  for (const AgentThinkingBlock& block : message.thinking.value_or(std::vector<AgentThinkingBlock>())) {
    // Redacted data wins over a signature when a block has both, and an empty string counts as
    // absent for either.
    if (block.redactedData && !block.redactedData->empty()) {
      blocks.push_back({{"type", "redacted_thinking"}, {"data", *block.redactedData}});
    } else if (block.signature && !block.signature->empty()) {
      blocks.push_back({{"type", "thinking"}, {"thinking", block.text}, {"signature", *block.signature}});
    }
  }
  return blocks;
}

}  // namespace vorlix
