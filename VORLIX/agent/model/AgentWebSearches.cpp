/*
 * Gathers a reply's searches in one forward pass, where a block with an id and a query adds an
 * entry and a block answering that id fills it in.
 */
#include "agent/model/AgentWebSearches.h"

#include <algorithm>

namespace vorlix {

std::vector<AgentWebSearch> webSearches(const std::vector<AgentServerBlock>& blocks) {
  std::vector<AgentWebSearch> searches;
  for (const AgentServerBlock& block : blocks) {
    const std::optional<std::string> id = block.toolUseId();
    const std::optional<std::string> query = block.webSearchQuery();
    if (id && query) {
      searches.push_back({*id, *query, std::nullopt, std::nullopt});
      continue;
    }
    const std::optional<std::string> answered = block.resultToolUseId();
    if (!answered) continue;
    const auto search = std::ranges::find(searches, *answered, &AgentWebSearch::id);
    // An answer is dropped when no search with its id has been listed before it.
    if (search == searches.end()) continue;
    search->results = block.webSearchResults();
    search->errorCode = block.webSearchErrorCode();
  }
  return searches;
}

}  // namespace vorlix
