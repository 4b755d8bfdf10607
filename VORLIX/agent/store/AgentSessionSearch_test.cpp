/*
 * Exercises the chat search of the store against real files in a temporary folder. Each test
 * writes chats and an index, makes a store that loads them, and then drives the search on a manual
 * main queue until its task handle is done. A table covers matching, scope, limit, order and
 * failure counts, and a replaced file reader counts how many chat files were opened. The other
 * tests snapshot the store around a search, change the store while a read is blocked, and compare
 * scopes. Files and index must be written before the store is made, because its constructor loads
 * the index.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <future>

#include "agent/store/AgentSessionStore.h"
#include "agent/testing/SessionStoreFolder.h"
#include "base/testing/LogCapture.h"
#include "base/testing/ManualMainQueue.h"
#include "base/testing/TemporaryFolder.h"

namespace vorlix {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;
using testing::sessionMeta;
using testing::SessionStoreFolder;
using Scope = AgentSessionStore::SearchScope;
using Results = AgentSessionStore::SearchResults;

// Fixed, so that a chat filed under the project and a scope asking for it carry equal ids.
const UUID project = *UUID::fromString("5B0F3D5E-2C1A-4E0B-9C7D-3A1F2E4D5C6B");

// The default text "hello" contains none of the queries used here, so a chat made with defaults
// can be found only by its title. A higher `minute` means a newer chat, which decides the expected
// order among hits of the same kind.
AgentSession chat(std::string title, int minute, std::vector<std::string> texts = {"hello"},
                  std::optional<UUID> projectId = std::nullopt, bool archived = false) {
  AgentSession session;
  session.meta = sessionMeta(std::move(title), minute, projectId, archived);
  for (std::string& text : texts) {
    AgentMessage message;
    message.text = std::move(text);
    session.messages.push_back(std::move(message));
  }
  // Taken from the finished list, so the index entry agrees with the file. With at least one
  // message a chat is also no candidate for the stale chat removal that the store's constructor
  // may queue.
  session.meta.messageCount = std::int64_t(session.messages.size());
  return session;
}

// Attaches the call to the last message, so the session must have at least one: `back()` on an
// empty list is undefined.
AgentSession withCall(AgentSession session, std::string input, std::optional<std::string> result) {
  AgentToolCall call;
  call.id = "call-1";
  call.name = "read_file";
  call.inputJSON = std::move(input);
  // Copied from the field and not from `input`, which was moved from on the line before.
  call.originalInputJSON = call.inputJSON;
  call.resultText = std::move(result);
  session.messages.back().toolCalls.push_back(std::move(call));
  return session;
}

// Replaces whatever thinking the last message had; like `withCall`, it needs a session with a
// message.
AgentSession withThinking(AgentSession session, std::string thought) {
  session.messages.back().thinking = std::vector{AgentThinkingBlock{std::move(thought), "signature", std::nullopt}};
  return session;
}

AgentSession withSummary(AgentSession session, std::string summary) {
  session.summary = std::move(summary);
  return session;
}

// Leaves `meta.messageCount` as it was, so the metadata of the returned copy still equals the
// entry in the index.
AgentSession withText(AgentSession session, std::string text) {
  AgentMessage message;
  message.text = std::move(text);
  session.messages.push_back(std::move(message));
  return session;
}

// The search run to its end on the test's main queue.
Results searched(testing::ManualMainQueue& queue, AgentSessionStore& store, std::string query, Scope scope,
                 int limit, bool includeArchived) {
  TaskHandle<Results> handle =
      spawn(store.search(std::move(query), scope, limit, includeArchived), TaskContext(queue));
  // A search that does not finish becomes a recorded failure with empty results, so `result()` is
  // called only on a handle that is done.
  if (!queue.runUntil([&handle] { return handle.isDone(); })) {
    ADD_FAILURE() << "the search did not end";
    return {};
  }
  return handle.result();
}

// Keeps the order of the hits, so comparing titles checks the ranking as well as the selection.
std::vector<std::string> titlesOf(const Results& results) {
  std::vector<std::string> titles;
  for (const AgentSessionMeta& meta : results.hits) titles.push_back(meta.title);
  return titles;
}

// Counts the chat files a search reads, from its worker.
struct CountedReads {
  // Shared with the installed reader, which holds its own reference and so may outlive this
  // struct. Atomic because the worker increments it while the test's thread owns the rest.
  std::shared_ptr<std::atomic<int>> count = std::make_shared<std::atomic<int>>(0);

  // Wraps the real reader, so the search still sees the true file contents. It has to be installed
  // before the search starts for the count to be complete.
  void install(AgentSessionStore& store) const {
    store.searchFileReader = [count = count](const std::filesystem::path& file) {
      ++*count;
      return readChatFile(file);
    };
  }
};

// Dereferences the result without comparing it to the end, so the title must be one of the row's
// chats. With equal titles the first one is returned.
const AgentSession& titled(const std::vector<AgentSession>& chats, std::string_view title) {
  return *std::ranges::find(chats, title, [](const AgentSession& session) { return session.meta.title; });
}

using Prepare = std::function<void(AgentSessionStore&, const SessionStoreFolder&, const std::vector<AgentSession>&)>;

// One row of the table: the chats on disk, an optional disturbance, the arguments of the search
// and everything it should report.
struct SearchCase {
  const char* name;
  std::vector<AgentSession> chats;
  // Runs after the store has loaded the index and before the reads are counted and the log is
  // captured, so its own effects show up in neither.
  Prepare prepare;
  std::string query;
  Scope scope;
  int limit;
  bool includeArchived;
  std::vector<std::string> titles;
  // Expected as soon as the hits fill a limit above zero, even when no other chat would match.
  // With limit 2, "plan" and "notes" fill it and "other" is not read; with limit 3 the same two
  // hits leave room, so "other" is read and this is false.
  bool truncated;
  // Counts chat files that were missing or did not decode; such a chat is skipped and the search
  // goes on to the others.
  int decodeFailures;
  // Chat files the content stage read.
  int reads;
};

// The expected reads follow from the stages. A chat whose title matches costs no read, nor does
// one outside the scope, an archived one that was not asked for, or one whose copy in memory
// matches. Each remaining chat costs one read until the limit is reached. For "PLAN" over "deploy
// plan" and "other", the title gives the first hit and only "other" is opened: one read.
TEST(AgentSessionSearch, FindsTitlesFirstThenContents) {
  const Prepare nothing = [](AgentSessionStore&, const SessionStoreFolder&, const std::vector<AgentSession>&) {};
  // Deletes the file once the store has loaded its index, so the chat is still listed but its
  // content cannot be read.
  const auto removed = [](std::string title) -> Prepare {
    return [title](AgentSessionStore&, const SessionStoreFolder& folder, const std::vector<AgentSession>& chats) {
      std::filesystem::remove(folder.sessionFile(titled(chats, title).meta.id));
    };
  };
  // Takes a pointer to the member map, so one helper can fill either `pendingWrites` or
  // `sessionCache`. The file keeps only "hello" while the copy in memory gains "the new plan": a
  // hit with zero reads proves that the copy was searched and not the file.
  const auto held = [](std::map<UUID, AgentSession> AgentSessionStore::*place, std::string title) -> Prepare {
    return [place, title](AgentSessionStore& store, const SessionStoreFolder&,
                          const std::vector<AgentSession>& chats) {
      const AgentSession& stored = titled(chats, title);
      (store.*place).emplace(stored.meta.id, withText(stored, "the new plan"));
    };
  };
  const Scope all = Scope::all();
  const SearchCase rows[] = {
      {"a blank query reads nothing", {chat("plan", 1), chat("other", 2, {"plan"})}, nothing, " \n\t\r\n ", all, 80,
       false, {}, false, 0, 0},
      {"capitals find small letters", {chat("deploy plan", 2), chat("other", 1)}, nothing, "PLAN", all, 80, false,
       {"deploy plan"}, false, 0, 1},
      {"small letters find capitals", {chat("DEPLOY PLAN", 2)}, nothing, "plan", all, 80, false, {"DEPLOY PLAN"},
       false, 0, 0},
      {"no accent does not find an accented title", {chat("Café notes", 1)}, nothing, "cafe", all, 80, false, {},
       false, 0, 1},
      {"a decomposed query finds a precomposed title", {chat("R\u00e9sum\u00e9 draft", 1)}, nothing,
       "re\u0301sume\u0301", all, 80, false, {"R\u00e9sum\u00e9 draft"}, false, 0, 0},
      {"limit 1 ends at the first title match", {chat("plan a", 3), chat("plan b", 2), chat("gone", 1)},
       removed("gone"), "plan", all, 1, false, {"plan a"}, true, 0, 0},
      {"the last allowed hit truncates", {chat("plan", 3), chat("notes", 2, {"the plan"}), chat("other", 1)},
       nothing, "plan", all, 2, false, {"plan", "notes"}, true, 0, 1},
      {"fewer hits than the limit", {chat("plan", 3), chat("notes", 2, {"the plan"}), chat("other", 1)}, nothing,
       "plan", all, 3, false, {"plan", "notes"}, false, 0, 2},
      {"no project: only the chats without one",
       {chat("plan loose", 3), chat("plan of the project", 2, {"hello"}, project)}, nothing, "plan",
       Scope::project(std::nullopt), 80, false, {"plan loose"}, false, 0, 0},
      {"a project: only its chats", {chat("plan loose", 3), chat("plan of the project", 2, {"hello"}, project)},
       nothing, "plan", Scope::project(project), 80, false, {"plan of the project"}, false, 0, 0},
      {"all: every chat", {chat("plan loose", 3), chat("plan of the project", 2, {"hello"}, project)}, nothing,
       "plan", all, 80, false, {"plan loose", "plan of the project"}, false, 0, 0},
      {"an archived title is left out", {chat("old plan", 1, {"hello"}, std::nullopt, true), chat("other", 2)},
       nothing, "plan", all, 80, false, {}, false, 0, 1},
      {"an archived title is found on request", {chat("old plan", 1, {"hello"}, std::nullopt, true)}, nothing,
       "plan", all, 80, true, {"old plan"}, false, 0, 0},
      {"a message only in the pending writes", {chat("notes", 1)}, held(&AgentSessionStore::pendingWrites, "notes"),
       "plan", all, 80, false, {"notes"}, false, 0, 0},
      {"a message only in the cache", {chat("notes", 1)}, held(&AgentSessionStore::sessionCache, "notes"), "plan",
       all, 80, false, {"notes"}, false, 0, 0},
      {"a file deleted behind the store's back",
       {chat("notes", 2, {"the plan"}), chat("gone", 1, {"the plan"})}, removed("gone"), "plan", all, 80, false,
       {"notes"}, false, 1, 2},
      {"a file that does not decode", {chat("notes", 2, {"the plan"}), chat("broken", 1, {"the plan"})},
       [](AgentSessionStore&, const SessionStoreFolder& folder, const std::vector<AgentSession>& chats) {
         // Well-formed JSON of the wrong shape: it parses, but a number stands where the chat's
         // metadata belongs, so the decoding fails. The file still counts as read, which gives two
         // reads and one failure.
         testing::writeFile(folder.sessionFile(titled(chats, "broken").meta.id), R"({"meta": 1})");
       },
       "plan", all, 80, false, {"notes"}, false, 1, 2},
      {"a query only in a tool input", {withCall(chat("notes", 1), R"({"path":"PLAN.md"})", std::nullopt)}, nothing,
       "plan.md", all, 80, false, {"notes"}, false, 0, 1},
      {"a query only in a tool result", {withCall(chat("notes", 1), "{}", "wrote the plan")}, nothing, "plan", all,
       80, false, {"notes"}, false, 0, 1},
      {"a query only in the summary", {withSummary(chat("notes", 1), "the plan so far")}, nothing, "plan", all, 80,
       false, {"notes"}, false, 0, 1},
      {"a query only in a thinking block", {withThinking(chat("notes", 1), "think about the plan")}, nothing, "plan",
       all, 80, false, {}, false, 0, 1},
      {"a newer content match after an older title match", {chat("plan", 1), chat("notes", 9, {"the plan"})},
       nothing, "plan", all, 80, false, {"plan", "notes"}, false, 0, 1},
      {"equal times keep their index order", {chat("plan one", 5), chat("plan two", 5), chat("plan zero", 6)},
       nothing, "plan", all, 80, false, {"plan zero", "plan one", "plan two"}, false, 0, 0},
      {"no limit allows no hit", {chat("plan", 1), chat("notes", 2, {"plan"})}, nothing, "plan", all, 0, false, {},
       false, 0, 0},
  };
  // Queue, folder and store are made anew for each row, so no cache, pending write or file carries
  // over to the next.
  for (const SearchCase& row : rows) {
    SCOPED_TRACE(row.name);
    testing::ManualMainQueue queue;
    SessionStoreFolder folder;
    std::vector<AgentSessionMeta> index;
    for (const AgentSession& session : row.chats) {
      folder.writeSession(session);
      // The index follows the order of the row's chats, which the row on equal times depends on.
      index.push_back(session.meta);
    }
    folder.writeIndex(index);
    AgentSessionStore store = folder.makeStore();
    row.prepare(store, folder, row.chats);
    const CountedReads reads;
    reads.install(store);
    // Starts after the store is made and prepared, so lines logged while loading are not held
    // against the search.
    const testing::LogCapture log;

    const Results results = searched(queue, store, row.query, row.scope, row.limit, row.includeArchived);
    EXPECT_THAT(titlesOf(results), ElementsAreArray(row.titles));
    EXPECT_EQ(results.truncated, row.truncated);
    EXPECT_EQ(results.decodeFailures, row.decodeFailures);
    // Repeats what the caller asked for, and so is set even when no archived chat was found.
    EXPECT_EQ(results.includedArchived, row.includeArchived);
    // An exact count: one read too many would mean a stage went past its limit or opened a file it
    // had no need of.
    EXPECT_EQ(*reads.count, row.reads);
    // A failure is only counted: no log line, report or backup.
    EXPECT_THAT(log.lines(), IsEmpty());
    EXPECT_THAT(folder.reports, IsEmpty());
    EXPECT_THAT(folder.backups(), IsEmpty());
  }
}

// Every file's bytes under the data folder, by path.
std::map<std::filesystem::path, std::optional<std::string>> filesUnder(const std::filesystem::path& folder) {
  std::map<std::filesystem::path, std::optional<std::string>> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    // Entries that are not regular files are recorded without contents, so a directory that
    // appears or vanishes also makes two snapshots differ.
    files[entry.path()] = entry.is_regular_file() ? testing::readFile(entry.path()) : std::nullopt;
  }
  return files;
}

// Puts chats in the states a search could disturb: cached, pinned, on disk only, and waiting to be
// written. It then compares the store's members, its files and its signals from before and after.
// The expected order is the title match "plan" first, then the content matches by time, "pending"
// at minute 4 before "on disk" at minute 3.
TEST(AgentSessionSearch, ChangesNothingOfTheStore) {
  testing::ManualMainQueue queue;
  SessionStoreFolder folder;
  const std::vector<AgentSession> chats = {chat("cached", 1), chat("pinned", 2), chat("on disk", 3, {"the plan"}),
                                           chat("pending", 4), chat("plan", 5)};
  for (const AgentSession& session : chats) folder.writeSession(session);
  std::vector<AgentSessionMeta> index;
  for (const AgentSession& session : chats) index.push_back(session.meta);
  folder.writeIndex(index);
  AgentSessionStore store = folder.makeStore();
  store.pinSession(chats[1].meta.id);
  ASSERT_TRUE(store.loadSession(chats[1].meta.id));
  ASSERT_TRUE(store.loadSession(chats[0].meta.id));
  // Placed straight into the map, so the file still lacks this text and the chat can be found only
  // through its pending copy.
  store.pendingWrites.emplace(chats[3].meta.id, withText(chats[3], "a pending plan"));

  // Plain `auto` drops references, so these are copies and not views that would change along with
  // the store. They are taken after the setup, which itself moves the cache clock and the pins.
  const auto metas = store.metas.get();
  const auto cache = store.sessionCache;
  const auto access = store.cacheAccess;
  const auto clock = store.cacheClock;
  const auto pending = store.pendingWrites;
  const auto pins = store.pinCounts;
  const auto files = filesUnder(folder.dataFolder());
  // One counter serves all three signals, since the expected number is zero for each. The
  // connections are named locals and last until the test ends.
  int notices = 0;
  const Connection updates = store.sessionDidUpdate.connect([&notices](const auto&) { ++notices; });
  const Connection changes = store.sessionMetaDidChange.connect([&notices](const auto&) { ++notices; });
  const Connection published = store.metas.changed.connect([&notices](const auto&) { ++notices; });

  const Results results = searched(queue, store, "plan", Scope::all(), 80, false);
  EXPECT_THAT(titlesOf(results), ElementsAre("plan", "pending", "on disk"));
  EXPECT_EQ(store.metas.get(), metas);
  EXPECT_EQ(store.sessionCache, cache);
  EXPECT_EQ(store.cacheAccess, access);
  EXPECT_EQ(store.cacheClock, clock);
  EXPECT_EQ(store.pendingWrites, pending);
  EXPECT_EQ(store.pinCounts, pins);
  // Compares paths and bytes, so a rewritten, added or removed file would be noticed.
  EXPECT_EQ(filesUnder(folder.dataFolder()), files);
  EXPECT_EQ(notices, 0);
}

// The content stage holds its copies while the store changes under it: the
// hits are the index entries of the search's start.
TEST(AgentSessionSearch, HitsAreTheIndexOfItsStart) {
  testing::ManualMainQueue queue;
  SessionStoreFolder folder;
  const std::vector<AgentSession> chats = {chat("first notes", 1, {"the plan"}), chat("second notes", 2)};
  for (const AgentSession& session : chats) folder.writeSession(session);
  folder.writeIndex(std::vector{chats[0].meta, chats[1].meta});
  AgentSessionStore store = folder.makeStore();
  std::promise<void> release;
  // A shared future can be copied into the reader and waited on by several calls. Neither title
  // contains the query, so both files are read and both reads wait for the one release.
  std::shared_future<void> released = release.get_future().share();
  const auto reading = std::make_shared<std::atomic<bool>>(false);
  // Raises the flag before it blocks, which tells the test that the content stage has begun.
  store.searchFileReader = [released, reading](const std::filesystem::path& file) {
    reading->store(true);
    released.wait();
    return readChatFile(file);
  };
  TaskHandle<Results> handle = spawn(store.search("PLAN", Scope::all(), 80, false), TaskContext(queue));
  // The store may be changed only once a read is under way; earlier, the search might not have
  // taken its copies yet and the test would prove nothing.
  ASSERT_TRUE(queue.runUntil([&reading] { return reading->load(); }));
  // The rename changes the live index entry, and the two maps are emptied so that the search
  // cannot rely on them any more.
  store.updateMeta(chats[0].meta.id, [](AgentSessionMeta& meta) { meta.title = "renamed"; });
  store.pendingWrites.clear();
  store.sessionCache.clear();
  // Must come before the queue is run to the end, because the blocked reader would otherwise keep
  // the search from finishing.
  release.set_value();
  ASSERT_TRUE(queue.runUntil([&handle] { return handle.isDone(); }));
  // Compares the whole entry: the hit still carries the title "first notes", not "renamed".
  EXPECT_THAT(handle.result().hits, ElementsAre(chats[0].meta));
  // Lets writes started by the rename finish before the store and its folder are destroyed.
  store.waitForPendingWrites();
}

// A project scope without an id means the chats that have no project, so it must differ from the
// scope of all chats.
TEST(AgentSessionSearch, ScopesCompareByCaseAndProject) {
  EXPECT_EQ(Scope::all(), Scope::all());
  EXPECT_EQ(Scope::project(std::nullopt), Scope::project(std::nullopt));
  EXPECT_EQ(Scope::project(project), Scope::project(project));
  EXPECT_NE(Scope::project(project), Scope::project(std::nullopt));
  EXPECT_NE(Scope::all(), Scope::project(std::nullopt));
}

}  // namespace
}  // namespace vorlix
