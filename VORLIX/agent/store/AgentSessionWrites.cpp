// Putting chats on disk: saves and meta edits change the in-memory state at
// once and leave the files to the write queue, chat files once per write
// window, the index merged with the file under its lock on every change.

#include <algorithm>
#include <utility>

#include "agent/store/AgentSessionStore.h"
#include "platform/AgentSessionWritesQueue.h"
#include "base/CrossProcessFileLock.h"
#include "base/Logger.h"
#include "base/SharedJSONCoders.h"
#include "base/StoreFailureReporter.h"

namespace vorlix {

namespace {

constexpr Logger store_log{"agent-session-store"};

// Encoding and writing fail through the same Expected, so callers handle both in one place. When
// encoding fails the writer is not called, and a file already there stays as it was.
Expected<void> encodedAndWritten(const AgentSessionStore::FileWriter& writeFile, const std::filesystem::path& url,
                                 const AgentSession& session) {
  Expected<std::string> bytes = sharedISO8601Encoder.encode(session);
  if (!bytes) return std::unexpected(bytes.error());
  return writeFile(url, *bytes);
}

// Runs as a job on the write queue, where no caller is left to take an error, so a failure is both
// logged and reported.
void persistSession(const AgentSessionStore::FileWriter& writeFile, const AgentSession& session,
                    const std::filesystem::path& url, const std::string& idText) {
  const Expected<void> written = encodedAndWritten(writeFile, url, session);
  if (written) return;
  store_log.error("Failed to persist session {} at {}: {}", idText, url.filename().string(), written.error().message);
  reportStoreFailure("agent-session", "write", written.error());
}

// Differs from persistSession in that a failure is logged but not passed to reportStoreFailure.
void writeMetaUpdate(const AgentSessionStore::FileWriter& writeFile, const AgentSession& session,
                     const std::filesystem::path& url) {
  const Expected<void> written = encodedAndWritten(writeFile, url, session);
  if (!written) {
    store_log.error("Failed to write session meta update {}: {}", url.filename().string(), written.error().message);
  }
}

// One index write as a job that carries its own list, id sets and writer, taken when it was
// scheduled. Later changes to the store do not alter it; they schedule a job of their own.
struct IndexWrite {
  JSONFileStore<std::vector<AgentSessionMeta>> store;
  std::filesystem::path url;
  std::vector<AgentSessionMeta> list;
  std::set<UUID> added;
  std::set<UUID> removed;
  AgentSessionStore::FileWriter writeFile;

  void operator()() const {
    // Reading, merging and writing all happen under this one lock. If the read were outside it, a
    // change another process made in between would be overwritten.
    const CrossProcessFileLock lock{url.string() + ".lock", AgentSessionStore::indexLockTimeout};
    lock.withLock([this] { write(); });
  }

  void write() const {
    const std::optional<std::string> merged = AgentSessionStore::mergeIndex(store.readBytes(), list, added, removed);
    if (!merged) {
      // With nothing to merge into, the list is saved whole. This path goes through the JSON store
      // and not through writeFile, so a replaced writer does not see it.
      store.save(list);
      return;
    }
    if (const Expected<void> written = writeFile(url, *merged); !written) {
      store_log.error("index write failed: {}", written.error().message);
      reportStoreFailure("agent-index", "write", written.error());
    }
  }
};

}  // namespace

AgentSessionStore::~AgentSessionStore() {
  // The timer's callback captures this, so it must not fire after the store is gone. Copies still
  // in pendingWrites are not written here; an owner that wants them on disk calls
  // flushPendingWrites first.
  if (writeDebounceTask) MainQueue::shared().cancel(*writeDebounceTask);
}

void AgentSessionStore::saveSession(const AgentSession& session, std::optional<UUID> sourceWindowId,
                                    bool keepSessionFlags, bool keepUpdatedAt) {
  AgentSession saved = session;
  const UUID id = saved.meta.id;
  if (!keepUpdatedAt) saved.meta.updatedAt = clock_();
  // The count is taken from the messages, whatever the caller's meta says: a meta claiming 99 with
  // three messages is saved as 3.
  saved.meta.messageCount = std::int64_t(saved.messages.size());
  // Saving a deleted chat brings it back. Both marks must go before scheduleIndexWrite, which
  // copies indexRemovedIds into its job.
  deletedIds.erase(id);
  indexRemovedIds.erase(id);
  std::vector<AgentSessionMeta> list = metas.get();
  const auto entry = std::ranges::find(list, id, &AgentSessionMeta::id);
  // For a chat already listed, the index is the authority on these two flags, so a caller holding
  // an older copy does not undo them. A new chat keeps its own.
  if (!keepSessionFlags && entry != list.end()) {
    saved.meta.archived = entry->archived;
    saved.meta.stuck = entry->stuck;
  }
  const bool queued = saved.queuedPrompts && !saved.queuedPrompts->empty();
  // An empty list becomes nullopt, so the meta has just one form for having no queued prompts.
  saved.meta.queuedPrompts = queued ? saved.queuedPrompts : std::nullopt;
  // From here on the meta is final: the cache, the index entry and the pending file copy all take
  // this same state.
  cacheSession(saved);
  // A known chat keeps its place in the list. Only an id new to the list is noted as added.
  if (entry != list.end()) {
    *entry = saved.meta;
  } else {
    list.push_back(saved.meta);
    indexAddedIds.insert(id);
  }
  metas.set(std::move(list));
  scheduleIndexWrite();
  enqueueSessionWrite(saved);
  sessionDidUpdate.emit({id, sourceWindowId});
}

void AgentSessionStore::enqueueSessionWrite(const AgentSession& session) {
  pendingWrites.insert_or_assign(session.meta.id, session);
  if (writeDebounceTask) return;
  // A fixed window: later saves only replace their pending copy, and a
  // cancelled timer never fires, so a flushed window writes nothing twice.
  writeDebounceTask = MainQueue::shared().postAfter(writeWindow, [this] {
    // Cleared before draining, because enqueueSessionWrite opens no new window while a task is
    // set.
    writeDebounceTask.reset();
    drainPendingWrites();
  });
}

void AgentSessionStore::drainPendingWrites() {
  std::map<UUID, AgentSession> taken = std::exchange(pendingWrites, {});
  for (auto& [id, session] : taken) {
    // The job owns its session, writer and path and does not use the store, so it can still run
    // after the store is destroyed.
    agentSessionWritesQueue().async(
        [writeFile = writeFile, session = std::move(session), url = sessionFilePath(id), idText = id.string()] {
          persistSession(writeFile, session, url, idText);
        });
  }
}

// Only hands the copies to the write queue. To have them on disk, call waitForPendingWrites
// afterwards; calling that alone leaves out the copies of an open window.
void AgentSessionStore::flushPendingWrites() {
  if (writeDebounceTask) MainQueue::shared().cancel(*std::exchange(writeDebounceTask, std::nullopt));
  drainPendingWrites();
}

void AgentSessionStore::waitForPendingWrites() { agentSessionWritesQueue().sync(); }

void AgentSessionStore::updateMeta(const UUID& id, const MetaEdit& change) {
  std::vector<AgentSessionMeta> list = metas.get();
  const auto entry = std::ranges::find(list, id, &AgentSessionMeta::id);
  if (entry == list.end()) return;
  const AgentSessionMeta before = *entry;
  change(*entry);
  // Set after the edit, so the time is the store's clock even if the edit wrote updatedAt itself.
  // An edit that changes nothing advances it too.
  entry->updatedAt = clock_();
  const AgentSessionMeta after = *entry;
  metas.set(std::move(list));
  const auto pending = pendingWrites.find(id);
  if (const auto cached = sessionCache.find(id); cached != sessionCache.end()) {
    cached->second.meta = after;
    // Without this, the window's later write would put the old meta back over the file queued
    // below.
    if (pending != pendingWrites.end()) pending->second = cached->second;
    agentSessionWritesQueue().async([writeFile = writeFile, session = cached->second, url = sessionFilePath(id)] {
      writeMetaUpdate(writeFile, session, url);
    });
  } else if (pending != pendingWrites.end()) {
    // The chat is no longer cached but its save still waits, so the edit travels with that copy.
    // With neither at hand, only the index takes the edit and the chat file is left alone.
    pending->second.meta = after;
  }
  scheduleIndexWrite();
  sessionMetaDidChange.emit({before, after});
}

// Copies the list and both id sets as they are now, so callers must have finished changing them.
void AgentSessionStore::scheduleIndexWrite() {
  agentSessionWritesQueue().async(
      IndexWrite{index_store_, sessionIndexURL(), metas.get(), indexAddedIds, indexRemovedIds, writeFile});
}

int AgentSessionStore::importSessions(const std::vector<AgentSession>& sessions) {
  int saved = 0;
  for (const AgentSession& session : sessions) {
    // Looked up afresh each round, since saveSession replaces the list. An id that occurs twice in
    // the input is thus compared with its first import.
    const auto& list = metas.get();
    const auto entry = std::ranges::find(list, session.meta.id, &AgentSessionMeta::id);
    // Equal times count as already present, so importing the same chats again saves nothing.
    if (entry != list.end() && entry->updatedAt >= session.meta.updatedAt) continue;
    saveSession(session, std::nullopt, true, true);
    ++saved;
  }
  return saved;
}

void AgentSessionStore::detachSessionsFromProject(const UUID& projectId) {
  for (const UUID& id : sessionsOfProject(projectId)) {
    updateMeta(id, [](AgentSessionMeta& meta) { meta.projectId = std::nullopt; });
  }
  forgetProjectSettings(projectId);
}

bool AgentSessionStore::hasSession(const UUID& id) const {
  // An id in pinCounts counts as present even without an index entry.
  return pinCounts.contains(id) || std::ranges::find(metas.get(), id, &AgentSessionMeta::id) != metas.get().end();
}

}  // namespace vorlix
