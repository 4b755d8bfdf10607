// vorlix-agent's open-tabs commands on the session store: a project's open
// chat tabs saved as its agent manager saves them, and restored as it takes
// the project up again.

#include <optional>

#include "agent/store/AgentSessionStore.h"
#include "vorlix-agent.h"

namespace vorlix_agent {

using nlohmann::json;
using vorlix::AgentSessionStore;
using vorlix::UUID;

namespace {

struct TabsRequest {
  std::optional<UUID> project;
  std::optional<std::vector<UUID>> open;
  std::optional<UUID> current;
};

// The options from index 1 on; nothing on a repeated, unknown or bad one.
std::optional<TabsRequest> request(const Args& args, bool saving) {
  TabsRequest found;
  for (std::size_t index = 1; index < args.size(); ++index) {
    if (index + 1 >= args.size()) return std::nullopt;
    const std::string_view option = args[index], value = args[++index];
    if (option == "--project" && !found.project) {
      found.project = UUID::fromString(value);
      if (!found.project) return std::nullopt;
    } else if (option == "--open" && saving && !found.open) {
      found.open = idList(value);
      if (!found.open) return std::nullopt;
    } else if (option == "--current" && saving && !found.current) {
      found.current = UUID::fromString(value);
      if (!found.current) return std::nullopt;
    } else {
      return std::nullopt;
    }
  }
  if (saving && !found.open) return std::nullopt;
  return found;
}

json tabsJson(const AgentSessionStore::SavedOpenTabs& tabs) {
  json value;
  to_json(value, tabs);
  return value;
}

}  // namespace

int tabs(AgentSessionStore& store, const Args& args) {
  const bool saving = args[0] == "tabs-save";
  const std::optional<TabsRequest> given = request(args, saving);
  if (!given) return badUsage();
  if (!saving) {
    const std::optional<AgentSessionStore::SavedOpenTabs> restored = store.restoreOpenTabs(given->project);
    return printed(restored ? tabsJson(*restored) : json(nullptr));
  }
  store.saveOpenTabs(given->project, *given->open, given->current);
  return printed({{"key", AgentSessionStore::openTabsKey(given->project)}, {"dirtyKeys", store.openTabsDirtyKeys}});
}

}  // namespace vorlix_agent
