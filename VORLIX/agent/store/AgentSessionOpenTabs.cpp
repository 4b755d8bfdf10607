// The open chat tabs of each project: kept in memory for the whole run, read
// from agent/open_tabs.json once at start, and merged back into it on every
// change, key by key, so that the tabs other processes saved stay.

#include <algorithm>
#include <utility>

#include "agent/store/AgentSessionStore.h"
#include "platform/AgentSessionWritesQueue.h"

namespace vorlix {

std::string AgentSessionStore::openTabsKey(const std::optional<UUID>& projectId) {
  return projectId ? projectId->string() : std::string(globalTabsKey);
}

// A file that does not decode is reported by the load and stays as it is
// until the first save writes over it.
void AgentSessionStore::loadOpenTabs() {
  if (std::optional<OpenTabsFile> file = open_tabs_store_.load()) openTabs = std::move(*file);
}

void AgentSessionStore::saveOpenTabs(const std::optional<UUID>& projectId, std::vector<UUID> openSessionIds,
                                     std::optional<UUID> currentSessionId) {
  const std::string key = openTabsKey(projectId);
  SavedOpenTabs value{std::move(openSessionIds), currentSessionId};
  if (const auto held = openTabs.tabs.find(key); held != openTabs.tabs.end() && held->second == value) return;
  openTabs.tabs.insert_or_assign(key, std::move(value));
  openTabsDirtyKeys.insert(key);
  agentSessionWritesQueue().async(
      [store = open_tabs_store_, lock = open_tabs_lock_, keys = openTabsDirtyKeys, tabs = openTabs.tabs] {
        lock.withLock([&] { writeOpenTabs(store, keys, tabs); });
      });
}

std::optional<AgentSessionStore::SavedOpenTabs> AgentSessionStore::restoreOpenTabs(
    const std::optional<UUID>& projectId) const {
  const auto saved = openTabs.tabs.find(openTabsKey(projectId));
  if (saved == openTabs.tabs.end()) return std::nullopt;
  std::set<UUID> live;
  for (const AgentSessionMeta& meta : metas.get()) {
    if (!meta.archived) live.insert(meta.id);
  }
  SavedOpenTabs restored;
  std::ranges::copy_if(saved->second.openSessionIds, std::back_inserter(restored.openSessionIds),
                       [&live](const UUID& id) { return live.contains(id); });
  if (restored.openSessionIds.empty()) return std::nullopt;
  const std::optional<UUID>& current = saved->second.currentSessionId;
  restored.currentSessionId = current && live.contains(*current) ? *current : restored.openSessionIds.front();
  return restored;
}

void AgentSessionStore::writeOpenTabs(const JSONFileStore<OpenTabsFile>& store, const std::set<std::string>& keys,
                                      const std::map<std::string, SavedOpenTabs>& tabs) {
  OpenTabsFile file = store.load().value_or(OpenTabsFile{});
  for (const std::string& key : keys) {
    if (const auto value = tabs.find(key); value != tabs.end()) {
      file.tabs.insert_or_assign(key, value->second);
    } else {
      file.tabs.erase(key);
    }
  }
  store.save(file);
}

}  // namespace vorlix
