/*
 * Checks how saves, meta edits, imports and deletions reach memory, the chat files and the index.
 * The fixture pairs a store on a test folder with a main queue moved by hand, so a write window
 * ends only when a test advances or flushes it. Files are written on a separate queue, so a test
 * calls waitForPendingWrites before it looks at the disk or at the counted writes. CountedWrites
 * wraps the real writer, which lets tests see both how often a chat was written and what was in
 * it.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <mutex>

#include "agent/store/AgentSessionStore.h"
#include "agent/testing/SessionStoreFolder.h"
#include "base/SharedJSONCoders.h"
#include "base/testing/LogCapture.h"
#include "base/testing/ManualMainQueue.h"
#include "base/testing/TemporaryFolder.h"

namespace vorlix {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testing::minuteDate;
using testing::sessionMeta;
using testing::sessionWith;
using testing::SessionStoreFolder;

// The chat files the store writes, as they reach the writer.
struct CountedWrites {
  // The writer runs on the write queue while the test reads from its own thread, so both take this
  // lock.
  std::mutex lock;
  std::vector<std::pair<std::string, std::string>> files;

  void install(AgentSessionStore& store) {
    store.writeFile = [this](const std::filesystem::path& url, std::string_view bytes) {
      // Index writes are queued on every save and edit without waiting for the window; counting
      // them would hide how often chat files are written.
      if (url.filename() != "index.json") {
        const std::scoped_lock held(lock);
        files.emplace_back(url.filename().string(), std::string(bytes));
      }
      // The real write still happens, so tests can compare the counted bytes with the file.
      return writeFileAtomically(url, bytes);
    };
  }
  std::size_t count() {
    const std::scoped_lock held(lock);
    return files.size();
  }
};

// Both results are dereferenced unchecked, so the index must already be on disk: wait for the
// write queue first.
std::vector<AgentSessionMeta> indexOnDisk(const SessionStoreFolder& folder) {
  return *sharedISO8601Decoder.decode<std::vector<AgentSessionMeta>>(*testing::readFile(folder.indexFile()));
}

struct StoreFixture : ::testing::Test {
  // Declared before the store, and so destroyed after it.
  testing::ManualMainQueue queue;
  SessionStoreFolder folder;
  AgentSessionStore store = folder.makeStore();
  CountedWrites writes;

  StoreFixture() { writes.install(store); }
  ~StoreFixture() override {
    // The installed writer points into writes, which is destroyed before the store. Finishing the
    // queued jobs here keeps them from using it afterwards.
    store.flushPendingWrites();
    store.waitForPendingWrites();
  }
};

using AgentSessionWrites = StoreFixture;

TEST_F(AgentSessionWrites, SavesIntoTheIndex) {
  const AgentSessionMeta kept = sessionMeta("kept", 1);
  AgentSessionMeta flagged = sessionMeta("flagged", 2, std::nullopt, true);
  flagged.stuck = true;
  // The index entry has both flags on and the saved session has both off, so the expected flags
  // show which side won. In the same way the time is either the store's clock or the session's own
  // minute 5.
  const struct {
    const char* name;
    bool keepFlags;
    bool keepUpdatedAt;
    bool archived;
    bool stuck;
    Date updatedAt;
  } rows[] = {
      {"the index keeps its flags", false, false, true, true, SessionStoreFolder::now},
      {"the session's own flags", true, false, false, false, SessionStoreFolder::now},
      {"its own time", false, true, true, true, minuteDate(5)},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    SessionStoreFolder rowFolder;
    rowFolder.writeIndex({kept, flagged});
    rowFolder.writeChats({kept, flagged});
    AgentSessionStore rowStore = rowFolder.makeStore();
    AgentSession saved = sessionWith(flagged, 3);
    saved.meta.archived = saved.meta.stuck = false;
    saved.meta.updatedAt = minuteDate(5);
    // A wrong count on purpose: the save must replace it with 3, the number of messages.
    saved.meta.messageCount = 99;
    // Present but empty, which the save must turn into nullopt.
    saved.queuedPrompts = std::vector<QueuedPrompt>{};
    // Sets the chat up as deleted, so the checks below show that a save lifts both marks.
    rowStore.deletedIds.insert(flagged.id);
    rowStore.indexRemovedIds.insert(flagged.id);
    rowStore.saveSession(saved, std::nullopt, row.keepFlags, row.keepUpdatedAt);
    ASSERT_EQ(rowStore.metas.get().size(), 2u);
    const AgentSessionMeta& entry = rowStore.metas.get()[1];
    EXPECT_EQ(entry.title, "flagged");
    EXPECT_EQ(entry.archived, row.archived);
    EXPECT_EQ(entry.stuck, row.stuck);
    EXPECT_EQ(entry.updatedAt, row.updatedAt);
    EXPECT_EQ(entry.messageCount, 3);
    EXPECT_EQ(entry.queuedPrompts, std::nullopt);
    EXPECT_THAT(rowStore.deletedIds, IsEmpty());
    EXPECT_THAT(rowStore.indexRemovedIds, IsEmpty());
    // The chat was already in the index, so its save must not count as an addition.
    EXPECT_THAT(rowStore.indexAddedIds, IsEmpty());
    EXPECT_EQ(rowStore.sessionCache.at(flagged.id).meta, entry);
    rowStore.flushPendingWrites();
    rowStore.waitForPendingWrites();
    EXPECT_EQ(indexOnDisk(rowFolder), rowStore.metas.get());
  }
}

// The third save reuses the first chat's id, so the list must stay at two entries with that chat
// still in front.
TEST_F(AgentSessionWrites, AppendsANewChatThenReplacesItInPlace) {
  const AgentSessionMeta first = sessionMeta("first", 1), second = sessionMeta("second", 2);
  store.saveSession(sessionWith(first));
  store.saveSession(sessionWith(second));
  AgentSession renamed = sessionWith(first, 2);
  renamed.meta.title = "renamed";
  QueuedPrompt prompt;
  prompt.text = "next";
  renamed.queuedPrompts = std::vector{prompt};
  store.saveSession(renamed);
  ASSERT_EQ(store.metas.get().size(), 2u);
  EXPECT_EQ(store.metas.get()[0].title, "renamed");
  EXPECT_EQ(store.metas.get()[0].queuedPrompts, renamed.queuedPrompts);
  EXPECT_EQ(store.metas.get()[1].title, "second");
  // The ids are held in sorted order and not in order of saving, hence min and max.
  EXPECT_THAT(store.indexAddedIds, ElementsAre(std::min(first.id, second.id), std::max(first.id, second.id)));
}

TEST_F(AgentSessionWrites, WritesAChatOncePerWindowWithItsLastCopy) {
  const AgentSessionMeta meta = sessionMeta("chat", 1);
  for (int save = 1; save <= 10; ++save) {
    store.saveSession(sessionWith(meta, save));
    // After ten rounds the clock stands 490 ms past the first save, still inside the window that
    // save opened.
    queue.advance(std::chrono::milliseconds(49));
  }
  store.waitForPendingWrites();
  // The index jobs have run by now, but they are not counted; no chat file has been written yet.
  EXPECT_EQ(writes.count(), 0u);
  EXPECT_TRUE(store.writeDebounceTask);
  // This reaches 500 ms after the first save but only 59 ms after the last, made at 441 ms. A
  // window restarted by each save would still be open.
  queue.advance(std::chrono::milliseconds(10));
  store.waitForPendingWrites();
  ASSERT_EQ(writes.count(), 1u);
  EXPECT_FALSE(store.writeDebounceTask);
  EXPECT_THAT(store.pendingWrites, IsEmpty());
  const AgentSession written = *sharedISO8601Decoder.decode<AgentSession>(writes.files[0].second);
  // The one write carries the tenth save, with ten messages, and not the copy that opened the
  // window.
  EXPECT_EQ(written.messages.size(), 10u);
  EXPECT_EQ(writes.files[0].first, meta.id.string() + ".json");
  EXPECT_EQ(testing::readFile(folder.sessionFile(meta.id)), writes.files[0].second);
}

TEST_F(AgentSessionWrites, FlushWritesEverythingAndALaterSaveOpensANewWindow) {
  const AgentSessionMeta a = sessionMeta("a", 1), b = sessionMeta("b", 2);
  store.saveSession(sessionWith(a));
  store.saveSession(sessionWith(b));
  store.flushPendingWrites();
  store.waitForPendingWrites();
  EXPECT_EQ(writes.count(), 2u);
  EXPECT_THAT(store.pendingWrites, IsEmpty());
  EXPECT_FALSE(store.writeDebounceTask);
  EXPECT_EQ(indexOnDisk(folder).size(), 2u);
  // Moves past the point where the first window would have ended, to show that its timer is gone.
  queue.advance(AgentSessionStore::writeWindow);
  store.waitForPendingWrites();
  EXPECT_EQ(writes.count(), 2u) << "the cancelled window wrote again";

  store.saveSession(sessionWith(a, 2));
  EXPECT_TRUE(store.writeDebounceTask);
  queue.advance(AgentSessionStore::writeWindow);
  store.waitForPendingWrites();
  // Only the chat saved again is written, which takes the count from two to three.
  EXPECT_EQ(writes.count(), 3u);
}

TEST_F(AgentSessionWrites, UpdatesMetaAtOnce) {
  const AgentSessionMeta cached = sessionMeta("cached", 1), onDisk = sessionMeta("on disk", 2);
  folder.writeIndex({cached, onDisk});
  folder.writeChats({cached, onDisk});
  AgentSessionStore edited = folder.makeStore();
  writes.install(edited);
  std::vector<AgentSessionStore::MetaChange> changes;
  const auto subscription = edited.sessionMetaDidChange.connect(
      [&](const AgentSessionStore::MetaChange& change) { changes.push_back(change); });

  // An id that is not in the index is ignored: the edit is not run and nothing is announced.
  edited.updateMeta(UUID(), [](AgentSessionMeta& meta) { meta.title = "nobody"; });
  EXPECT_THAT(changes, IsEmpty());

  // An empty edit still counts as a change, because updatedAt moves to the store's clock.
  edited.updateMeta(onDisk.id, [](AgentSessionMeta&) {});
  ASSERT_EQ(changes.size(), 1u);
  AgentSessionMeta advanced = onDisk;
  advanced.updatedAt = SessionStoreFolder::now;
  EXPECT_EQ(changes[0].before, onDisk);
  EXPECT_EQ(changes[0].after, advanced);

  // With the whole session in the cache, the next edit can write the chat file as well as the
  // index.
  edited.cacheSession(sessionWith(cached));
  edited.updateMeta(cached.id, [](AgentSessionMeta& meta) { meta.archived = true; });
  edited.waitForPendingWrites();
  // The main queue was never advanced: an edit of a cached chat queues its file at once and does
  // not wait for a window. The edit of the uncached chat changed only the index.
  ASSERT_EQ(writes.count(), 1u) << "only the cached chat's file is written";
  EXPECT_TRUE(sharedISO8601Decoder.decode<AgentSession>(writes.files[0].second)->meta.archived);
  EXPECT_TRUE(edited.sessionCache.at(cached.id).meta.archived);
  EXPECT_TRUE(indexOnDisk(folder)[0].archived);
  EXPECT_EQ(indexOnDisk(folder)[1].updatedAt, SessionStoreFolder::now);
}

TEST_F(AgentSessionWrites, AnEditReachesThePendingCopy) {
  const AgentSessionMeta meta = sessionMeta("chat", 1);
  store.saveSession(sessionWith(meta));
  // Empties the cache so that the edit can find the session only among the pending writes.
  store.sessionCache.clear();
  store.updateMeta(meta.id, [](AgentSessionMeta& edited) { edited.title = "renamed"; });
  store.waitForPendingWrites();
  // The edit queues no chat file of its own here; the open window writes it later, already
  // renamed.
  EXPECT_EQ(writes.count(), 0u);
  EXPECT_EQ(store.pendingWrites.at(meta.id).meta.title, "renamed");
  queue.advance(AgentSessionStore::writeWindow);
  store.waitForPendingWrites();
  ASSERT_EQ(writes.count(), 1u);
  EXPECT_EQ(sharedISO8601Decoder.decode<AgentSession>(writes.files[0].second)->meta.title, "renamed");
}

TEST_F(AgentSessionWrites, AnnouncesSavesWithTheirWindow) {
  const UUID window = UUID();
  std::vector<AgentSessionStore::SessionUpdate> updates;
  const auto subscription = store.sessionDidUpdate.connect(
      [&](const AgentSessionStore::SessionUpdate& update) { updates.push_back(update); });
  AgentSessionMeta meta = sessionMeta("chat", 1);
  store.saveSession(sessionWith(meta), window);
  // Later than the time the first save got from the store's clock, or the import below would skip
  // this chat.
  meta.updatedAt = minuteDate(40);
  // Both are taken: the first is newer than its entry, and the second has an id the index does not
  // know, so its time does not matter.
  EXPECT_EQ(store.importSessions({sessionWith(meta), sessionWith(sessionMeta("old", 1))}), 2);
  EXPECT_EQ(store.importSessions({sessionWith(meta)}), 0) << "an import of the same time is skipped";
  // The skipped import announces nothing, which leaves one update from the save and two from the
  // first import.
  ASSERT_EQ(updates.size(), 3u);
  EXPECT_EQ(updates[0].sessionId, meta.id);
  EXPECT_EQ(updates[0].sourceWindowId, window);
  // Imports pass no window, unlike the save before them.
  EXPECT_EQ(updates[1].sourceWindowId, std::nullopt);
  EXPECT_EQ(store.metas.get()[0].updatedAt, minuteDate(40)) << "an import keeps its own time";
}

TEST_F(AgentSessionWrites, DetachesAProjectsChats) {
  const UUID project = UUID();
  const std::vector index{sessionMeta("in", 1, project), sessionMeta("out", 2), sessionMeta("in too", 3, project)};
  folder.writeIndex(index);
  folder.writeChats(index);
  AgentSessionStore detached = folder.makeStore();
  std::vector<AgentSessionStore::MetaChange> changes;
  const auto subscription = detached.sessionMetaDidChange.connect(
      [&](const AgentSessionStore::MetaChange& change) { changes.push_back(change); });
  detached.detachSessionsFromProject(project);
  // The chat outside the project is not edited, so it is not announced either.
  ASSERT_EQ(changes.size(), 2u);
  for (const auto& change : changes) EXPECT_EQ(change.after.projectId, std::nullopt);
  EXPECT_TRUE(detached.hasSession(changes[0].after.id));
  EXPECT_FALSE(detached.hasSession(UUID()));
  detached.waitForPendingWrites();
}

TEST_F(AgentSessionWrites, DeletesAProjectsChatsAndTheirFiles) {
  const UUID project = UUID();
  const AgentSessionMeta in = sessionMeta("in", 1, project), out = sessionMeta("out", 2);
  const AgentSessionMeta fileless = sessionMeta("no file", 3, project);
  store.saveSession(sessionWith(in));
  store.saveSession(sessionWith(out));
  store.flushPendingWrites();
  store.waitForPendingWrites();
  // Put straight into the list, so this chat has an index entry but neither a file nor a pending
  // copy.
  store.metas.set([&] {
    auto list = store.metas.get();
    list.push_back(fileless);
    return list;
  }());
  // Opens a new window after the flush, so the deletion meets a chat with both a file on disk and
  // a copy waiting.
  store.saveSession(sessionWith(in, 2));
  std::vector<AgentSessionStore::SessionDeletion> deletions;
  const auto subscription = store.sessionDidDelete.connect(
      [&](const AgentSessionStore::SessionDeletion& deletion) { deletions.push_back(deletion); });
  testing::LogCapture log;
  store.deleteSessionsOfProject(project);
  ASSERT_EQ(deletions.size(), 2u);
  EXPECT_EQ(deletions[0].sessionId, in.id);
  EXPECT_EQ(deletions[1].sessionId, fileless.id);
  EXPECT_EQ(deletions[0].sourceWindowId, std::nullopt);
  // A copy left here would be written when the window ends and bring the deleted file back.
  EXPECT_THAT(store.pendingWrites, IsEmpty()) << "a pending copy is dropped";
  EXPECT_FALSE(store.sessionCache.contains(in.id));
  EXPECT_TRUE(store.deletedIds.contains(in.id));
  EXPECT_TRUE(store.indexRemovedIds.contains(fileless.id));
  // The saves above had noted this id as added; the deletion must take that back as well as
  // marking it removed.
  EXPECT_FALSE(store.indexAddedIds.contains(in.id));
  store.waitForPendingWrites();
  EXPECT_FALSE(std::filesystem::exists(folder.sessionFile(in.id)));
  EXPECT_TRUE(std::filesystem::exists(folder.sessionFile(out.id)));
  // The flush had put both saved chats into the index on disk, so the deletion has to reach that
  // file too.
  ASSERT_EQ(indexOnDisk(folder).size(), 1u);
  EXPECT_EQ(indexOnDisk(folder)[0].id, out.id);
  // The load that looks for the marks to drop says the file is missing;
  // removing a file already gone is no failure.
  EXPECT_THAT(log.lines(), ElementsAre("error (agent-session-store): Failed to read session " + fileless.id.string() +
                                       ": No such file or directory"));
  EXPECT_EQ(store.loadSession(in.id).error().message, AgentSessionStore::deletedMessage);
}

TEST_F(AgentSessionWrites, SaysWhichWriteFailed) {
  const AgentSessionMeta meta = sessionMeta("chat", 1);
  const std::string id = meta.id.string();
  // Cached so that the edit below tries to write the chat file, and listed directly so that no
  // index file exists yet.
  store.cacheSession(sessionWith(meta));
  store.metas.set({meta});
  // Replaces the counting writer, so every write through the writer fails from here on.
  store.writeFile = [](const std::filesystem::path&, std::string_view) -> Expected<void> {
    return std::unexpected(AppError{.domain = "POSIX", .code = 28, .message = "No space left on device"});
  };
  testing::LogCapture log;
  // With no index file yet the first index write is a plain save, which
  // does not go through the writer.
  store.updateMeta(meta.id, [](AgentSessionMeta& edited) { edited.title = "renamed"; });
  store.waitForPendingWrites();
  // The index file exists by now, so this save's index write is merged and goes through the
  // failing writer.
  store.saveSession(sessionWith(meta));
  store.flushPendingWrites();
  store.waitForPendingWrites();
  // The lines come in the order of the queue: the edit's chat file, the save's index write, then
  // the flushed chat file.
  EXPECT_THAT(log.lines(),
              ElementsAre("error (agent-session-store): Failed to write session meta update " + id +
                              ".json: No space left on device",
                          "error (agent-session-store): index write failed: No space left on device",
                          "error (agent-session-store): Failed to persist session " + id + " at " + id +
                              ".json: No space left on device"));
  // Two reports for three log lines, because a failed meta update is logged only.
  EXPECT_THAT(folder.reports, ElementsAre("agent-index write", "agent-session write"));
  // The save was given the meta from before the edit, and it replaces the whole entry, title
  // included.
  EXPECT_EQ(store.metas.get()[0].title, "chat") << "the save's own copy stands";
}

// The target differs from the change's starting point in title and persona, so each row shows
// which of its own values survive.
TEST(AgentSessionMetaChange, TakesOverOnlyAlteredFields) {
  const AgentSessionMeta before = sessionMeta("A", 1, UUID());
  AgentSessionMeta local = before;
  local.title = "C";
  local.personaId = "local persona";
  AgentSessionMeta renamed = before, timed = before, detached = before;
  renamed.title = "B";
  timed.updatedAt = minuteDate(9);
  detached.projectId = std::nullopt;
  // The same as the local copy but with a new id, so the change belongs to a different chat.
  AgentSessionMeta other = local;
  other.id = UUID();
  AgentSessionMeta expectRenamed = local, expectDetached = local;
  expectRenamed.title = "B";
  expectDetached.projectId = std::nullopt;
  // In the third row the title goes from C to B while the local persona stays, since the change
  // did not touch the persona. In the second only updatedAt differs, and it is not carried over.
  const struct {
    const char* name;
    AgentSessionMeta after;
    AgentSessionMeta target;
    AgentSessionMeta expected;
  } rows[] = {
      {"another chat", renamed, other, other},
      {"only the time", timed, local, local},
      {"a new title keeps the local persona", renamed, local, expectRenamed},
      {"a cleared project", detached, local, expectDetached},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // A copy, because apply edits its argument in place and the rows are const.
    AgentSessionMeta target = row.target;
    AgentSessionStore::MetaChange{before, row.after}.apply(target);
    EXPECT_EQ(target, row.expected);
  }
}

}  // namespace
}  // namespace vorlix
