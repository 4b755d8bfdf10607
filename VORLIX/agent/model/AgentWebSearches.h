#pragma once

// The web searches of a reply, as the list under it shows them: one per
// "web_search" tool use with an id and a query, in order, each given its
// results or error code by the later result block that answers it.

#include <optional>
#include <string>
#include <vector>

#include "agent/model/AgentServerBlock.h"

namespace vorlix {

struct AgentWebSearch {
  std::string id;
  std::string query;
  std::optional<std::vector<AgentServerBlock::SearchResult>> results;
  std::optional<std::string> errorCode;

  friend bool operator==(const AgentWebSearch&, const AgentWebSearch&) = default;
};

std::vector<AgentWebSearch> webSearches(const std::vector<AgentServerBlock>& blocks);

}  // namespace vorlix
