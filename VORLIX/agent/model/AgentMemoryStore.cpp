/*
 * Holds the list of memories and keeps its file in step. Lookups copy entries out of the published
 * list; removing and detaching edit a copy of it and pass that to commit, which publishes it and
 * queues a write only if something changed.
 */
#include "agent/model/AgentMemoryStore.h"

#include <algorithm>
#include <utility>

#include "base/MainThread.h"
#include "base/SharedJSONCoders.h"
#include "base/TrimmedText.h"
#include "platform/AgentSessionWritesQueue.h"

namespace vorlix {

namespace {

bool visibleTo(const AgentMemoryEntry& entry, const std::optional<UUID>& projectId) {
  // With no project given, an entry bound to one never matches, so only the global ones remain.
  return !entry.projectId || entry.projectId == projectId;
}

bool named(const AgentMemoryEntry& entry, std::string_view trimmedName, const std::optional<UUID>& projectId) {
  // The scope must match exactly: a lookup for a project does not fall back to a global entry of
  // the same name.
  return entry.name == trimmedName && entry.projectId == projectId;
}

}  // namespace

AgentMemoryStore& AgentMemoryStore::shared() {
  assertMainThread("AgentMemoryStore::shared");
  // Never destroyed, so that no observer outlives it as the process ends.
  static AgentMemoryStore* const store = new AgentMemoryStore();
  return *store;
}

AgentMemoryStore::AgentMemoryStore(const Environment& environment)
    : fileStore("agent/memory.json", sharedISO8601Encoder, sharedISO8601Decoder, environment,
                std::string(fileLabel)) {
  assertMainThread("AgentMemoryStore");
  // Set directly rather than through commit, which would write the list just read back to the
  // file.
  if (std::optional<std::vector<AgentMemoryEntry>> loaded = fileStore.loadKeepingUndecodable(backupLabel, environment)) {
    entries.set(std::move(*loaded));
  }
}

std::vector<AgentMemoryEntry> AgentMemoryStore::visibleEntries(const std::optional<UUID>& projectId) const {
  std::vector<AgentMemoryEntry> visible;
  std::ranges::copy_if(entries.get(), std::back_inserter(visible),
                       [&](const AgentMemoryEntry& entry) { return visibleTo(entry, projectId); });
  std::ranges::stable_sort(visible, std::ranges::greater(), &AgentMemoryEntry::updatedAt);
  return visible;
}

std::optional<AgentMemoryEntry> AgentMemoryStore::entry(std::string_view name,
                                                        const std::optional<UUID>& projectId) const {
  // Only the name asked for is trimmed. An entry stored as " tone " is therefore not found by
  // asking for that name.
  const std::string trimmed = trimmedNonEmpty(name).value_or("");
  const auto& list = entries.get();
  const auto found =
      std::ranges::find_if(list, [&](const AgentMemoryEntry& entry) { return named(entry, trimmed, projectId); });
  if (found == list.end()) return std::nullopt;
  return *found;
}

bool AgentMemoryStore::remove(std::string_view name, const std::optional<UUID>& projectId) {
  const std::string trimmed = trimmedNonEmpty(name).value_or("");
  std::vector<AgentMemoryEntry> list = entries.get();
  // Takes every match, where a lookup returns just the first.
  std::erase_if(list, [&](const AgentMemoryEntry& entry) { return named(entry, trimmed, projectId); });
  return commit(std::move(list));
}

void AgentMemoryStore::removeEntries(const UUID& ofProject) {
  std::vector<AgentMemoryEntry> list = entries.get();
  // An absent project never equals an id, so global entries survive.
  std::erase_if(list, [&](const AgentMemoryEntry& entry) { return entry.projectId == ofProject; });
  commit(std::move(list));
}

void AgentMemoryStore::detachEntries(const UUID& fromProject) {
  std::vector<AgentMemoryEntry> list = entries.get();
  for (AgentMemoryEntry& entry : list) {
    if (entry.projectId == fromProject) entry.projectId = std::nullopt;
  }
  commit(std::move(list));
}

bool AgentMemoryStore::commit(std::vector<AgentMemoryEntry> list) {
  // Compares contents and order, so a removal that matched nothing neither notifies observers nor
  // touches the file.
  if (list == entries.get()) return false;
  entries.set(std::move(list));
  // Must follow the publishing, because the save takes its snapshot from the published list.
  scheduleSave();
  return true;
}

void AgentMemoryStore::scheduleSave() const {
  // The job owns copies of the file store and the list, so it never reads this object from the
  // queue, and later changes do not alter a write already queued.
  agentSessionWritesQueue().async(
      [file = fileStore, snapshot = entries.get()] { static_cast<void>(file.write(snapshot)); });
}

}  // namespace vorlix
