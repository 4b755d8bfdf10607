/*
 * Keeps pins and tags by message id in a published map and writes them to disk. A change to the
 * marks copies the map, edits the copy, sets it back whole and then queues a save, so the
 * published value goes from one finished state to the next and the file follows it.
 */
#include "agent/model/AgentMessageMetaStore.h"

#include <algorithm>
#include <utility>

#include "base/MainThread.h"
#include "base/SharedJSONCoders.h"
#include "base/TrimmedText.h"

namespace vorlix {

AgentMessageMetaStore& AgentMessageMetaStore::shared() {
  assertMainThread("AgentMessageMetaStore::shared");
  // Never destroyed, so that no observer outlives it as the process ends.
  static AgentMessageMetaStore* const store = new AgentMessageMetaStore();
  return *store;
}

AgentMessageMetaStore::AgentMessageMetaStore(const Environment& environment)
    : fileStore(std::string(fileName), sharedPrettyISO8601Encoder, sharedISO8601Decoder, environment) {
  assertMainThread("AgentMessageMetaStore");
  if (std::optional<Persisted> loaded = fileStore.loadKeepingUndecodable(backupLabel, environment)) {
    metas.set(std::move(loaded->metas));
    conversationTags.set(std::move(loaded->conversationTags));
  }
}

// Does not save: the caller does so afterwards, once the published map holds the change.
void AgentMessageMetaStore::store(const UUID& messageId, Meta meta) {
  std::map<UUID, Meta> changed = metas.get();
  changed.insert_or_assign(messageId, std::move(meta));
  metas.set(std::move(changed));
}

void AgentMessageMetaStore::togglePin(const UUID& messageId) {
  const auto found = metas.get().find(messageId);
  // A copy, since the iterator points into the published map that store replaces.
  Meta meta = found != metas.get().end() ? found->second : Meta{};
  meta.isPinned = !meta.isPinned;
  store(messageId, std::move(meta));
  save();
}

void AgentMessageMetaStore::addTag(std::string_view tag, const UUID& messageId) {
  const std::optional<std::string> trimmed = trimmedNonEmpty(tag);
  if (!trimmed) return;
  const auto found = metas.get().find(messageId);
  Meta meta = found != metas.get().end() ? found->second : Meta{};
  // Returns before the save, so adding "bug" a second time costs no write.
  if (std::ranges::find(meta.tags, *trimmed) != meta.tags.end()) return;
  meta.tags.push_back(*trimmed);
  store(messageId, std::move(meta));
  save();
}

void AgentMessageMetaStore::removeTag(std::string_view tag, const UUID& messageId) {
  const auto found = metas.get().find(messageId);
  if (found == metas.get().end()) return;
  Meta meta = found->second;
  // Removes each equal tag; when none matches, the code below still runs and saves.
  std::erase(meta.tags, tag);
  if (meta.isPinned || !meta.tags.empty()) {
    store(messageId, std::move(meta));
  } else {
    std::map<UUID, Meta> changed = metas.get();
    changed.erase(messageId);
    metas.set(std::move(changed));
  }
  save();
}

void AgentMessageMetaStore::removeMetas(const std::vector<UUID>& messageIds) {
  std::map<UUID, Meta> changed = metas.get();
  // Counts what was really erased: an unknown id or the second mention of one adds 0, and a total
  // of 0 ends without a save.
  std::size_t removed = 0;
  for (const UUID& id : messageIds) removed += changed.erase(id);
  if (removed == 0) return;
  metas.set(std::move(changed));
  save();
}

AgentMessageMetaStore::Persisted AgentMessageMetaStore::persisted() const {
  return {metas.get(), conversationTags.get()};
}

// The state is captured at the call, so a later change needs a save of its own.
void AgentMessageMetaStore::save() const { JSONFileStore<Persisted>::scheduleSave(&fileStore, persisted()); }

}  // namespace vorlix
