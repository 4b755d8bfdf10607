/*
 * Sets up the store of agent chats and keeps its index, pins and session cache. The constructor
 * opens the JSON files under the agent folder, loads them, recovers and imports older data, and
 * last queues the removal of stale chats. Queries filter and sort copies of the index, while pins
 * and access ticks decide which session leaves the small cache. The shared store is made on first
 * use from surroundings that may be replaced only before that, and this part is bound to the main
 * thread.
 */
#include "agent/store/AgentSessionStore.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <unordered_map>
#include <utility>

#include "agent/store/LenientDecodable.h"
#include "base/MainThread.h"
#include "base/SharedJSONCoders.h"
#include "platform/CorruptedBlobBackup.h"

namespace vorlix {

namespace {

// What the shared store will be made from: the process's own environment and clock unless
// `prepareShared` replaces them first.
struct SharedSurroundings {
  Environment environment = Environment::process();
  AgentSessionStore::Clock clock = Date::now;
  bool made = false;
};

SharedSurroundings& sharedSurroundings() {
  // Made on the first call, so it is ready whichever of the three functions below runs first.
  static SharedSurroundings surroundings;
  return surroundings;
}

// Making the index store makes agent/sessions, and agent with it, first.
JSONFileStore<std::vector<AgentSessionMeta>> indexStore(const Environment& environment) {
  JSONFileStoreBase::directoryURL("agent/sessions", environment);
  return {"agent/index.json", sharedISO8601Encoder, sharedISO8601Decoder, environment, "index.json"};
}

JSONFileStore<AgentSessionStore::ProjectSettingsFile> projectSettingsStore(const Environment& environment) {
  JSONFileStoreBase::directoryURL("agent/sessions", environment);
  return {"agent/projects.json", sharedISO8601Encoder, sharedISO8601Decoder, environment, "projects.json"};
}

JSONFileStore<AgentSessionStore::OpenTabsFile> openTabsStore(const Environment& environment) {
  JSONFileStoreBase::directoryURL("agent/sessions", environment);
  return {"agent/open_tabs.json", sharedISO8601Encoder, sharedISO8601Decoder, environment, "open_tabs.json"};
}

}  // namespace

AgentSessionStore& AgentSessionStore::shared() {
  assertMainThread("AgentSessionStore::shared");
  // Held by pointer and never deleted, so no destructor runs at exit while other code may still
  // use the store.
  static AgentSessionStore* const store = [] {
    SharedSurroundings& surroundings = sharedSurroundings();
    // Set before the constructor runs, so a call of `prepareShared` from within it would abort as
    // well.
    surroundings.made = true;
    return new AgentSessionStore(surroundings.environment, surroundings.clock);
  }();
  return *store;
}

bool AgentSessionStore::isSharedMade() {
  assertMainThread("AgentSessionStore::isSharedMade");
  return sharedSurroundings().made;
}

void AgentSessionStore::prepareShared(Environment environment, Clock clock) {
  assertMainThread("AgentSessionStore::prepareShared");
  SharedSurroundings& surroundings = sharedSurroundings();
  if (surroundings.made) {
    // Stops the process, since the existing store would go on using the old environment and the
    // new one would be silently ignored.
    std::fputs("AgentSessionStore::prepareShared after the shared store was made\n", stderr);
    std::abort();
  }
  surroundings.environment = std::move(environment);
  surroundings.clock = std::move(clock);
}

// The files are opened with `environment_` and the lock paths come from the files' URLs, so the
// class must declare these members in this order.
AgentSessionStore::AgentSessionStore(Environment environment, Clock clock)
    : environment_(std::move(environment)),
      clock_(std::move(clock)),
      index_store_(indexStore(environment_)),
      project_settings_store_(projectSettingsStore(environment_)),
      project_settings_lock_{project_settings_store_.url.string() + ".lock", projectSettingsLockTimeout},
      open_tabs_store_(openTabsStore(environment_)),
      open_tabs_lock_{open_tabs_store_.url.string() + ".lock", openTabsLockTimeout} {
  assertMainThread("AgentSessionStore");
  loadIndex();
  loadProjectSettings();
  loadOpenTabs();
  recoverOrphanSessions();
  importLegacyConversation();
  startStaleSessionRemoval();
}

// The strict list first; only when that fails a second read keeps what
// decodes of it.
void AgentSessionStore::loadIndex() {
  if (std::optional<std::vector<AgentSessionMeta>> list = index_store_.load()) {
    // Duplicates are dropped here and on the lenient path, so the loaded index holds each id once.
    metas.set(dedupeMetas(std::move(*list)));
    return;
  }
  const std::optional<std::string> bytes = index_store_.readBytes();
  if (!bytes) return;
  // Wraps each element, so one entry that does not decode is left out without losing the rest.
  Expected<std::vector<LenientDecodable<AgentSessionMeta>>> elements =
      sharedISO8601Decoder.decode<std::vector<LenientDecodable<AgentSessionMeta>>>(*bytes);
  if (!elements) {
    // The bytes are not a list at all: they are backed up and the index is left as it was.
    backupCorruptedBlob(*bytes, "agent-index", environment_, clock_());
    return;
  }
  std::vector<AgentSessionMeta> kept = presentValues(std::move(*elements));
  // Not one entry could be kept, so the bytes are backed up before the empty list takes their
  // place.
  if (kept.empty()) backupCorruptedBlob(*bytes, "agent-index", environment_, clock_());
  metas.set(dedupeMetas(std::move(kept)));
}

// Keeps the newest entry of each id, at that entry's own position. For A at time 10, B at 5 and A
// at 20, the winners are positions 2 and 1, and the result is B, then the later A. On equal times
// the earlier entry wins.
std::vector<AgentSessionMeta> AgentSessionStore::dedupeMetas(std::vector<AgentSessionMeta> list) {
  std::unordered_map<UUID, std::size_t> winner;
  for (std::size_t position = 0; position < list.size(); ++position) {
    const auto [kept, first] = winner.try_emplace(list[position].id, position);
    if (!first && list[position].updatedAt > list[kept->second].updatedAt) kept->second = position;
  }
  // As many winners as entries means there was no duplicate, so the list goes back unchanged.
  if (winner.size() == list.size()) return list;
  std::vector<AgentSessionMeta> deduplicated;
  deduplicated.reserve(winner.size());
  for (std::size_t position = 0; position < list.size(); ++position) {
    if (winner.at(list[position].id) == position) deduplicated.push_back(std::move(list[position]));
  }
  return deduplicated;
}

// Without a project id this returns only the chats that have none, not all chats.
std::vector<AgentSessionMeta> AgentSessionStore::listed(const std::optional<UUID>& projectId, bool archived) const {
  std::vector<AgentSessionMeta> found;
  for (const AgentSessionMeta& meta : metas.get()) {
    if (meta.projectId == projectId && meta.archived == archived) found.push_back(meta);
  }
  // Newest first; the stable sort keeps chats with equal times in index order.
  std::ranges::stable_sort(found, std::ranges::greater(), &AgentSessionMeta::updatedAt);
  return found;
}

std::vector<AgentSessionMeta> AgentSessionStore::activeMetas(const std::optional<UUID>& projectId) const {
  return listed(projectId, false);
}

std::vector<AgentSessionMeta> AgentSessionStore::archivedMetas(const std::optional<UUID>& projectId) const {
  return listed(projectId, true);
}

// A first pin creates the count at zero and raises it to one; each pin needs its own unpin.
void AgentSessionStore::pinSession(const UUID& id) { ++pinCounts[id]; }

void AgentSessionStore::unpinSession(const UUID& id) {
  const auto pinned = pinCounts.find(id);
  if (pinned == pinCounts.end()) return;
  if (pinned->second > 1) {
    --pinned->second;
  } else {
    // Erased instead of left at zero, because other code takes the mere presence of an id as
    // pinned.
    pinCounts.erase(pinned);
  }
}

// A counter instead of a time: a higher tick means a more recent use, and no two stamps are equal.
void AgentSessionStore::stampAccess(const UUID& id) { cacheAccess[id] = ++cacheClock; }

// Keeps about two sessions. With A at tick 1 and B at tick 2, adding C makes three and drops A; if
// A is pinned, B goes. The new session and pinned ones are never dropped, so with A and B both
// pinned the cache stays at three.
void AgentSessionStore::cacheSession(const AgentSession& session) {
  const UUID id = session.meta.id;
  sessionCache.insert_or_assign(id, session);
  stampAccess(id);
  if (sessionCache.size() > 2) {
    std::optional<UUID> evicted;
    std::uint64_t oldest = 0;
    for (const auto& [cached, _] : sessionCache) {
      if (cached == id || pinCounts.contains(cached)) continue;
      const auto stamped = cacheAccess.find(cached);
      // A session without a stamp counts as the oldest.
      const std::uint64_t tick = stamped != cacheAccess.end() ? stamped->second : 0;
      if (!evicted || tick < oldest) {
        evicted = cached;
        oldest = tick;
      }
    }
    if (evicted) sessionCache.erase(*evicted);
  }
  // Stamps outlive the sessions they belong to, so they are swept now and then. With two cached
  // sessions this happens above 24 stamps, and only those of cached sessions remain.
  if (cacheAccess.size() > 4 * sessionCache.size() + 16) {
    std::erase_if(cacheAccess, [this](const auto& entry) { return !sessionCache.contains(entry.first); });
  }
}

std::filesystem::path AgentSessionStore::sessionIndexURL() const {
  // Called for its effect of making the directories; the result is not needed.
  JSONFileStoreBase::directoryURL("agent/sessions", environment_);
  return JSONFileStoreBase::directoryURL("agent", environment_) / "index.json";
}

std::filesystem::path AgentSessionStore::sessionFilePath(const UUID& id) const {
  return JSONFileStoreBase::directoryURL("agent/sessions", environment_) / (id.string() + ".json");
}

std::optional<std::filesystem::path> AgentSessionStore::sessionFileURL(const UUID& id) const {
  std::filesystem::path url = sessionFilePath(id);
  std::error_code error;
  // With the error code, a failed check does not throw but counts as no directory, and the caller
  // gets no path.
  if (!std::filesystem::is_directory(url.parent_path(), error)) return std::nullopt;
  return url;
}

std::vector<AgentSessionIndexEntry> AgentSessionStore::index() const {
  std::vector<AgentSessionIndexEntry> entries;
  entries.reserve(metas.get().size());
  for (const AgentSessionMeta& meta : metas.get()) entries.push_back({meta.id, meta.projectId});
  return entries;
}

}  // namespace vorlix
