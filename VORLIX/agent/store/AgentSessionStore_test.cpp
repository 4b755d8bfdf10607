/*
 * Exercises the store's index reading, listing, cache and file paths against real files in a
 * temporary data folder. Tests that need stored data write the index or chat files first and only
 * then make the store, since its constructor reads them at once; what they check afterwards is the
 * store's public state, the folder's reports and its backups. Chats are told apart by title where
 * order matters and by id where only membership does. Each test, and each row of a table, gets its
 * own folder and store, so ticks, pins and reports never carry over.
 */
#include "agent/store/AgentSessionStore.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "agent/testing/SessionStoreFolder.h"
#include "base/SharedJSONCoders.h"
#include "base/testing/TemporaryFolder.h"

namespace vorlix {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;
using testing::sessionMeta;
using testing::sessionWith;
using testing::SessionStoreFolder;

// Keeps the order of the list, so the ElementsAre checks on its result cover order as well as
// content.
std::vector<std::string> titlesOf(const std::vector<AgentSessionMeta>& metas) {
  std::vector<std::string> titles;
  for (const AgentSessionMeta& meta : metas) titles.push_back(meta.title);
  return titles;
}

// One index entry as JSON text, to be joined by hand into lists that a typed write could not
// produce, such as one with a damaged entry in it.
std::string encodedEntry(const AgentSessionMeta& meta) { return *sharedISO8601Encoder.encode(meta); }

TEST(AgentSessionStore, LoadsTheIndexLeniently) {
  const AgentSessionMeta a = sessionMeta("A", 1), b = sessionMeta("B", 2), c = sessionMeta("C", 3);
  // A valid entry that lacks only its title: the list fails to decode as a whole, while B and C
  // around it still decode one by one.
  nlohmann::json untitled = nlohmann::json::parse(encodedEntry(a));
  untitled.erase("title");
  // The backup's name carries the folder's fixed time, which makes it predictable here.
  const std::string backup = "agent-index-decode-failure-" + SessionStoreFolder::now.iso8601ForFileNames() + ".json";
  const struct {
    const char* name;
    std::optional<std::string> file;
    std::vector<std::string> titles;
    std::vector<std::string> reports;
    bool backedUp;
  } rows[] = {
      {"empty list", "[]", {}, {}, false},
      {"no file", std::nullopt, {}, {}, false},
      {"an object", R"({"sessions":[]})", {}, {"index.json decode", "agent-index kept aside"}, true},
      {"one entry without a title",
       "[" + encodedEntry(b) + "," + untitled.dump() + "," + encodedEntry(c) + "]",
       {"B", "C"},
       {"index.json decode"},
       false},
      {"no entry decodes", R"([1,"two",null])", {}, {"index.json decode", "agent-index kept aside"}, true},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    SessionStoreFolder folder;
    if (row.file) folder.writeIndex(*row.file);
    if (!row.titles.empty()) folder.writeChats({b, c});
    const AgentSessionStore store = folder.makeStore();
    EXPECT_THAT(titlesOf(store.metas.get()), ElementsAreArray(row.titles));
    EXPECT_THAT(folder.reports, ElementsAreArray(row.reports));
    // A copy is due only when no entry could be kept from a file that is not simply an empty list;
    // it must hold the same bytes as the index had.
    if (row.backedUp) {
      EXPECT_THAT(folder.backups(), ElementsAre(backup));
      EXPECT_EQ(testing::readFile(folder.dataFolder() / "backups" / backup), row.file);
    } else {
      EXPECT_THAT(folder.backups(), IsEmpty());
    }
    EXPECT_TRUE(std::filesystem::is_directory(folder.dataFolder() / "agent" / "sessions"));
  }
}

TEST(AgentSessionStore, KeepsOneEntryPerId) {
  AgentSessionMeta first = sessionMeta("first", 1), other = sessionMeta("other", 2);
  AgentSessionMeta newer = first, same = first;
  newer.title = "newer";
  newer.updatedAt = testing::minuteDate(5);
  same.title = "same time";
  SessionStoreFolder folder;
  // "newer" (minute 5) beats "first" (minute 1) and stands at its own place, after "other"; "same
  // time" (minute 1) is then older than the kept entry and drops out.
  folder.writeIndex(std::vector{first, other, newer, same});
  folder.writeChats({first, other});
  EXPECT_THAT(titlesOf(folder.makeStore().metas.get()), ElementsAre("other", "newer"));
  // With equal times the later duplicate is not strictly newer, so the first one stays where it
  // was.
  EXPECT_THAT(titlesOf(AgentSessionStore::dedupeMetas({first, other, same})), ElementsAre("first", "other"));
  EXPECT_THAT(folder.reports, IsEmpty());
}

TEST(AgentSessionStore, ListsAProjectsChatsNewestFirst) {
  const UUID project;
  SessionStoreFolder folder;
  // "loose" is the newest of all but has no project, so it may appear only in the list for none;
  // the two ties at minute 4 must keep their index order.
  const std::vector index{sessionMeta("old", 1, project),       sessionMeta("loose", 9),
                          sessionMeta("tie one", 4, project),   sessionMeta("archived", 8, project, true),
                          sessionMeta("tie two", 4, project),   sessionMeta("new", 6, project)};
  folder.writeIndex(index);
  folder.writeChats(index);
  const AgentSessionStore store = folder.makeStore();
  EXPECT_THAT(titlesOf(store.activeMetas(project)), ElementsAre("new", "tie one", "tie two", "old"));
  EXPECT_THAT(titlesOf(store.archivedMetas(project)), ElementsAre("archived"));
  EXPECT_THAT(titlesOf(store.activeMetas(std::nullopt)), ElementsAre("loose"));
  EXPECT_THAT(store.archivedMetas(std::nullopt), IsEmpty());
  // Sorting happens in the returned lists only; the index itself stays in file order.
  EXPECT_THAT(titlesOf(store.metas.get()), ElementsAre("old", "loose", "tie one", "archived", "tie two", "new"));
}

// Three chats on disk, loaded in the order given after `prepare`.
struct CacheCase {
  const char* name;
  std::function<void(AgentSessionStore&, const std::vector<UUID>&)> act;
  // Positions in the id list, 0 for A, 1 for B and 2 for C, of the chats expected to be left in
  // the cache.
  std::vector<int> cached;
};

TEST(AgentSessionStore, CachesTwoChatsBesideThePinnedOnes) {
  // A failed ASSERT leaves only this lambda, so the row still goes on to its cache check.
  const auto load = [](AgentSessionStore& store, const UUID& id) { ASSERT_TRUE(store.loadSession(id)); };
  const CacheCase rows[] = {
      {"three loads", [&](auto& store, const auto& ids) { for (const UUID& id : ids) load(store, id); }, {1, 2}},
      {"A pinned, then B and C",
       [&](auto& store, const auto& ids) {
         store.pinSession(ids[0]);
         for (const UUID& id : ids) load(store, id);
       },
       {0, 2}},
      {"a hit stamps without evicting",
       [&](auto& store, const auto& ids) {
         load(store, ids[0]);
         load(store, ids[1]);
         // A's latest tick is now 3 against B's 2, so loading C evicts B although A was loaded
         // first.
         load(store, ids[0]);
         EXPECT_EQ(store.sessionCache.size(), 2u);
         load(store, ids[2]);
       },
       {0, 2}},
      {"unpinned again",
       [&](auto& store, const auto& ids) {
         store.pinSession(ids[0]);
         store.unpinSession(ids[0]);
         for (const UUID& id : ids) load(store, id);
       },
       {1, 2}},
  };
  for (const CacheCase& row : rows) {
    SCOPED_TRACE(row.name);
    SessionStoreFolder folder;
    std::vector<UUID> ids;
    for (const char* title : {"A", "B", "C"}) {
      // All three share one update time, so only the order of access can decide which chat leaves.
      const AgentSession session = sessionWith(sessionMeta(title, 1));
      folder.writeSession(session);
      ids.push_back(session.meta.id);
    }
    AgentSessionStore store = folder.makeStore();
    row.act(store, ids);
    std::set<UUID> expected;
    for (const int index : row.cached) expected.insert(ids[std::size_t(index)]);
    std::set<UUID> cached;
    for (const auto& [id, _] : store.sessionCache) cached.insert(id);
    EXPECT_EQ(cached, expected);
  }
}

TEST(AgentSessionStore, UnpinningCountsDown) {
  SessionStoreFolder folder;
  AgentSessionStore store = folder.makeStore();
  const UUID id;
  store.pinSession(id);
  store.pinSession(id);
  store.unpinSession(id);
  EXPECT_EQ(store.pinCounts, (std::map<UUID, int>{{id, 1}}));
  store.unpinSession(id);
  EXPECT_THAT(store.pinCounts, IsEmpty());
  // One unpin too many is harmless: it neither makes an entry nor leaves a negative count.
  store.unpinSession(id);
  EXPECT_THAT(store.pinCounts, IsEmpty());
}

TEST(AgentSessionStore, PrunesTheAccessMapOnlyPastFourTimesTheCachePlusSixteen) {
  SessionStoreFolder folder;
  AgentSessionStore store = folder.makeStore();
  // 24 is the limit itself, 4 × 2 + 16: the ticks of the 22 evicted chats are still there, and the
  // 25th chat triggers the pruning down to the two cached ones.
  for (int i = 0; i < 24; ++i) store.cacheSession(sessionWith(sessionMeta("chat", 1)));
  EXPECT_EQ(store.sessionCache.size(), 2u);
  EXPECT_EQ(store.cacheAccess.size(), 24u);
  EXPECT_EQ(store.cacheClock, 24u);
  store.cacheSession(sessionWith(sessionMeta("chat", 1)));
  EXPECT_EQ(store.cacheAccess.size(), 2u);
  for (const auto& [id, _] : store.cacheAccess) EXPECT_TRUE(store.sessionCache.contains(id));
}

TEST(AgentSessionStore, ServesTheIndexToTheSidebars) {
  const UUID project;
  const AgentSessionMeta a = sessionMeta("A", 1, project), b = sessionMeta("B", 2);
  SessionStoreFolder folder;
  folder.writeIndex(std::vector{a, b});
  folder.writeChats({a, b});
  const AgentSessionStore store = folder.makeStore();
  EXPECT_THAT(store.index(), ElementsAre(AgentSessionIndexEntry{a.id, project}, AgentSessionIndexEntry{b.id, {}}));
}

TEST(AgentSessionStore, NamesItsFilesUnderTheAgentFolder) {
  SessionStoreFolder folder;
  const AgentSessionStore store = folder.makeStore();
  const UUID id;
  // Removed after the store was made, so the folders found at the end can only come from asking
  // for the paths.
  std::filesystem::remove_all(folder.dataFolder() / "agent");
  EXPECT_EQ(store.sessionIndexURL(), folder.indexFile());
  EXPECT_EQ(store.sessionFileURL(id), folder.sessionFile(id));
  EXPECT_EQ(folder.sessionFile(id).filename().string(), id.string() + ".json");
  EXPECT_TRUE(std::filesystem::is_directory(folder.dataFolder() / "agent" / "sessions"));
}

}  // namespace
}  // namespace vorlix
