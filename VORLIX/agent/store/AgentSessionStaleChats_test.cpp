/*
 * Checks the removal of unused chats at three levels: the test on a single index entry, the three
 * steps called one after the other, and the full path started by the store's constructor. The
 * middle level runs the steps directly, so a row can change the store between the file check and
 * the deletion. The last one drives the main queue until the posted work has gone through the pool
 * and back. Since real files are deleted, the tests first make sure that the folder is a temporary
 * one.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "agent/store/AgentSessionStore.h"
#include "agent/store/ChatDeletionHooks.h"
#include "agent/testing/SessionStoreFolder.h"
#include "base/SharedJSONCoders.h"
#include "base/testing/LogCapture.h"
#include "base/testing/ManualMainQueue.h"
#include "base/testing/TemporaryFolder.h"

namespace vorlix {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testing::readFile;
using testing::sessionMeta;
using testing::sessionWith;
using testing::SessionStoreFolder;

constexpr int hour = 3600;

// A chat nobody named or used, last updated `hours` before the folder's now.
AgentSession emptyChat(int hours) {
  // The title starts with the default prefix, which the candidate test requires; the time given
  // here is replaced on the next line.
  AgentSessionMeta meta = sessionMeta("Chat 2024-04-30 11:00", 0);
  // Counted back from the folder's fixed time and not from the real clock: 25 hours give 90000
  // seconds, 24 give exactly 86400, the edge at which a chat becomes stale.
  meta.updatedAt = Date::fromSecondsSince1970(SessionStoreFolder::now.secondsSince1970() - hours * hour);
  return sessionWith(meta, 0);
}

bool inIndex(const AgentSessionStore& store, const UUID& id) {
  return std::ranges::find(store.metas.get(), id, &AgentSessionMeta::id) != store.metas.get().end();
}

// Every row starts from an entry that passes and edits one field, so a wrong answer points to one
// condition.
TEST(AgentSessionEmptyChats, ACandidateIsUnnamedAndUnused) {
  using Meta = AgentSessionMeta;
  const struct {
    const char* name;
    std::function<void(Meta&)> edit;
    bool candidate;
  } rows[] = {
      {"as created", [](Meta&) {}, true},
      {"a message", [](Meta& meta) { meta.messageCount = 1; }, false},
      {"stuck", [](Meta& meta) { meta.stuck = true; }, false},
      {"renamed", [](Meta& meta) { meta.title = "Plans"; }, false},
      {"the prefix in lower case", [](Meta& meta) { meta.title = "chat 1"; }, false},
      {"no queued prompts", [](Meta& meta) { meta.queuedPrompts = std::vector<QueuedPrompt>{}; }, true},
      {"a queued prompt", [](Meta& meta) { meta.queuedPrompts = std::vector{QueuedPrompt{UUID(), "next"}}; }, false},
      {"native", [](Meta& meta) { meta.origin = AgentSessionOrigin::native; }, true},
      {"external", [](Meta& meta) { meta.origin = AgentSessionOrigin::external; }, false},
      {"an external id", [](Meta& meta) { meta.externalId = "key"; }, false},
      {"a fork", [](Meta& meta) { meta.forkedFromSessionId = UUID(); }, false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // The age plays no part in this test; it is checked apart from the candidate's other
    // conditions.
    Meta meta = emptyChat(25).meta;
    row.edit(meta);
    EXPECT_EQ(AgentSessionStore::isEmptyChatCandidate(meta), row.candidate);
  }
}

// The removal deletes files: only ever in a test's own folder.
void requireTestFolder(const SessionStoreFolder& folder) {
  // Compares path text, so the data folder must lie in the system's temporary directory under a
  // name with this prefix.
  const std::string made = (std::filesystem::temp_directory_path() / "vorlix-test-").string();
  // A throw ends the calling test at once, before it makes a store there, whereas a failed
  // expectation would let it run on.
  if (!folder.dataFolder().string().starts_with(made)) throw std::logic_error("not a test's own folder");
}

// The index is built from the given chats alone, which is why the row about forks passes the chat
// together with its fork.
void writeStored(const SessionStoreFolder& folder, const std::vector<AgentSession>& chats) {
  std::vector<AgentSessionMeta> index;
  for (const AgentSession& chat : chats) {
    index.push_back(chat.meta);
    folder.writeSession(chat);
  }
  folder.writeIndex(index);
}

// Writes the file that the store's constructor loads its open tabs from, so it has to be called
// before the store is made.
void writeOpenTabs(const SessionStoreFolder& folder, const nlohmann::json& entry) {
  testing::writeFile(folder.dataFolder() / "agent" / "open_tabs.json",
                     nlohmann::json::object({{"tabs", {{"global", entry}}}}).dump());
}

// Holds the manual queue, a folder and a hook that records each deleted chat's id.
struct AgentSessionStaleChats : ::testing::Test {
  testing::ManualMainQueue queue;
  SessionStoreFolder folder;
  std::vector<UUID> hooked;
  // Declared after `hooked`, so it is destroyed before the vector its callback writes to.
  Connection hook = ChatDeletionHooks::shared().install([this](const UUID& id) { hooked.push_back(id); });

  // The three steps one after the other, `between` run after the second;
  // how many chats went.
  static int removeStale(const SessionStoreFolder& folder, AgentSessionStore& store,
                         const std::function<void(AgentSessionStore&)>& between) {
    const std::optional<AgentSessionStore::StaleChatCheck> found =
        store.findStaleEmptyChats(SessionStoreFolder::now);
    // With no candidate there is nothing to confirm, and `between` is not run either.
    if (!found) return 0;
    // Reads the file afresh from disk, as the job on the pool would, but on the test's own thread.
    const auto chatFile = [&folder](const UUID& id) { return readFile(folder.sessionFile(id)); };
    const std::optional<AgentSessionStore::StaleChatCheck> confirmed =
        AgentSessionStore::confirmEmptyChatFiles(*found, chatFile);
    between(store);
    // `between` has run by now even when no file was confirmed, but the last step needs a
    // confirmed list.
    return confirmed ? store.removeStaleEmptyChats(*confirmed) : 0;
  }
};

// Each row names one thing that may hold a chat, and the chat must survive unless nothing does.
// The test does not drive its queue but calls the steps itself, so that `between` acts at an exact
// point.
TEST_F(AgentSessionStaleChats, RemovesOnlyWhatNothingHolds) {
  using Chat = AgentSession;
  using Store = AgentSessionStore;
  const auto as = [](Chat&) {};
  const auto still = [](Store&, const Chat&) {};
  const struct {
    const char* name;
    int hours;
    std::function<void(Chat&)> edit;
    // What the folder holds beside the chat, before the store is made.
    std::function<void(const SessionStoreFolder&, const Chat&)> stored;
    // Runs on the finished store before the first step, for holds that exist only in memory, such
    // as a pin.
    std::function<void(Store&, const Chat&)> before;
    // Runs after the file was confirmed empty, so only the tests repeated by the last step can
    // still save the chat.
    std::function<void(Store&, const Chat&)> between;
    bool removed;
  } rows[] = {
      {"untouched for 25 hours", 25, as, nullptr, still, still, true},
      {"exactly a day", 24, as, nullptr, still, still, true},
      {"23 hours", 23, as, nullptr, still, still, false},
      {"renamed", 25, [](Chat& chat) { chat.meta.title = "Plans"; }, nullptr, still, still, false},
      {"archived", 25, [](Chat& chat) { chat.meta.archived = true; }, nullptr, still, still, false},
      {"open in saved tabs",
       25,
       as,
       [](const SessionStoreFolder& folder, const Chat& chat) {
         writeOpenTabs(folder, {{"openSessionIds", {chat.meta.id.string()}}});
       },
       still,
       still,
       false},
      {"current in saved tabs",
       25,
       as,
       [](const SessionStoreFolder& folder, const Chat& chat) {
         // The list of open chats is left empty, so only the current id can protect the chat.
         writeOpenTabs(folder,
                       {{"openSessionIds", nlohmann::json::array()}, {"currentSessionId", chat.meta.id.string()}});
       },
       still,
       still,
       false},
      {"pinned", 25, as, nullptr, [](Store& store, const Chat& chat) { store.pinSession(chat.meta.id); }, still, false},
      {"forked from",
       25,
       as,
       [](const SessionStoreFolder& folder, const Chat& chat) {
         AgentSession fork = sessionWith(sessionMeta("Fork of Chat", 1), 1);
         // Protects the parent, and also keeps the fork from being a candidate, so the expected
         // count concerns the parent alone.
         fork.meta.forkedFromSessionId = chat.meta.id;
         writeStored(folder, {chat, fork});
       },
       still,
       still,
       false},
      {"a summary in its file", 25, [](Chat& chat) { chat.summary = "what was said"; }, nullptr, still, still, false},
      {"a queued prompt in its file",
       25,
       [](Chat& chat) { chat.queuedPrompts = std::vector{QueuedPrompt{UUID(), "later"}}; },
       nullptr,
       still,
       still,
       false},
      {"opened between the steps", 25, as, nullptr, still,
       [](Store& store, const Chat& chat) { ASSERT_TRUE(store.loadSession(chat.meta.id)); }, false},
      {"a tab opened between the steps", 25, as, nullptr, still,
       [](Store& store, const Chat& chat) { store.saveOpenTabs(UUID(), {chat.meta.id}, chat.meta.id); }, false},
      {"renamed between the steps", 25, as, nullptr, still,
       [](Store& store, const Chat& chat) { store.renameSession(chat.meta.id, "Plans"); }, false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // A folder for each row, apart from the fixture's, so no row sees another's files.
    SessionStoreFolder rowFolder;
    requireTestFolder(rowFolder);
    Chat chat = emptyChat(row.hours);
    row.edit(chat);
    // The index entry is what the chat was made with; its file may say more.
    writeStored(rowFolder, {chat});
    // Must come before the store is made, because the constructor reads the index and the saved
    // tabs.
    if (row.stored) row.stored(rowFolder, chat);
    Store store = rowFolder.makeStore();
    row.before(store, chat);
    // The vector belongs to the fixture and would otherwise still hold the ids of earlier rows.
    hooked.clear();
    const testing::LogCapture capture;
    EXPECT_EQ(removeStale(rowFolder, store, [&](Store& held) { row.between(held, chat); }), row.removed ? 1 : 0);
    EXPECT_EQ(inIndex(store, chat.meta.id), !row.removed);
    // The files are looked at only after queued writes are flushed and finished, so a late write
    // cannot bring a file back or leave one behind unseen.
    store.flushPendingWrites();
    store.waitForPendingWrites();
    EXPECT_EQ(std::filesystem::exists(rowFolder.sessionFile(chat.meta.id)), !row.removed);
    if (row.removed) {
      EXPECT_THAT(hooked, ElementsAre(chat.meta.id)) << "deleted as a whole";
      EXPECT_THAT(capture.lines(),
                  ElementsAre("notice (agent-session-store): Removed 1 empty chat(s) untouched for a day"));
    }
  }
}

// Three chats go through one launch: one stale, one old enough but with an unreadable file, and
// one updated two hours ago. Only the first may go.
TEST_F(AgentSessionStaleChats, TheLaunchRemovesThemOnceItsStepsHaveRun) {
  requireTestFolder(folder);
  const AgentSession stale = emptyChat(25), unreadable = emptyChat(30), recent = emptyChat(2);
  writeStored(folder, {stale, unreadable, recent});
  // Overwrites the file after the index was written, so the entry still looks like an empty chat
  // and only the check of the file keeps it.
  testing::writeFile(folder.sessionFile(unreadable.meta.id), "not a chat");
  AgentSessionStore store = folder.makeStore();
  // The removal is posted and the queue has not been run yet, so the chat must still be listed.
  EXPECT_TRUE(inIndex(store, stale.meta.id)) << "the constructor does not wait for the removal";
  EXPECT_TRUE(queue.runUntil([&] { return !inIndex(store, stale.meta.id); }));
  EXPECT_THAT(hooked, ElementsAre(stale.meta.id));
  // Judged in the same pass as the stale chat, so by the time that one is gone this one has been
  // decided too.
  EXPECT_TRUE(inIndex(store, unreadable.meta.id));
  EXPECT_TRUE(inIndex(store, recent.meta.id));
  store.flushPendingWrites();
  store.waitForPendingWrites();
  EXPECT_FALSE(std::filesystem::exists(folder.sessionFile(stale.meta.id)));
  EXPECT_EQ(readFile(folder.sessionFile(unreadable.meta.id)), "not a chat");
}

}  // namespace
}  // namespace vorlix
