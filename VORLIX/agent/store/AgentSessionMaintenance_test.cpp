/*
 * Checks the repairs a store makes to its data folder on start: taking back orphan chat files,
 * pruning entries without a file, and importing the older single conversation. A test first fills
 * the folder, since makeStore already runs the repairs, and then looks at the index in memory. The
 * index file is written later, so settle has to run before anything is read back from disk. Times
 * are measured against the folder's fixed clock, which keeps the results repeatable.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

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
using testing::readFile;
using testing::sessionMeta;
using testing::sessionWith;
using testing::SessionStoreFolder;

constexpr const char* store_category = "agent-session-store";

// Keeps the store's own category, so lines from other parts don't upset the exact comparison.
std::vector<std::string> storeLines(const testing::LogCapture& capture) {
  std::vector<std::string> lines;
  for (const testing::LogEntry& entry : capture.entries()) {
    if (entry.category == store_category) lines.push_back(entry.message);
  }
  return lines;
}

// Keeps the order, so the comparisons also check where an entry stands.
std::vector<UUID> idsOf(const std::vector<AgentSessionMeta>& metas) {
  std::vector<UUID> ids;
  for (const AgentSessionMeta& meta : metas) ids.push_back(meta.id);
  return ids;
}

// Counts back from the folder's fixed time rather than the real one, because pruning compares
// updatedAt with the store's clock.
AgentSessionMeta updatedSecondsAgo(std::string title, int seconds) {
  AgentSessionMeta meta = sessionMeta(std::move(title), 0);
  meta.updatedAt = Date::fromSecondsSince1970(SessionStoreFolder::now.secondsSince1970() - seconds);
  return meta;
}

std::vector<UUID> indexOnDisk(const SessionStoreFolder& folder) {
  // Expects the index to exist and decode; both results are dereferenced unchecked.
  return idsOf(*sharedISO8601Decoder.decode<std::vector<AgentSessionMeta>>(*readFile(folder.indexFile())));
}

struct AgentSessionMaintenance : ::testing::Test {
  // Declared before the folder, so it is built first and destroyed last.
  testing::ManualMainQueue queue;
  SessionStoreFolder folder;

  std::filesystem::path sessions() const { return folder.dataFolder() / "agent" / "sessions"; }
  std::filesystem::path topFile(std::string_view name) const { return folder.dataFolder() / name; }
  // The repairs only schedule the index write. This pushes it out and then waits for it, in that
  // order.
  static void settle(AgentSessionStore& store) {
    store.flushPendingWrites();
    store.waitForPendingWrites();
  }
};

TEST_F(AgentSessionMaintenance, TakesBackOrphanFilesAndPrunesOldEntriesWithoutOne) {
  // None but "listed" gets a file. "recent" at 10 seconds may still be waiting for its first write
  // and stays, while "gone" at 300 is old enough to prune; phantomAge has to lie between the two.
  const AgentSessionMeta listed = sessionMeta("listed", 1), recent = updatedSecondsAgo("recent", 10),
                         gone = updatedSecondsAgo("gone", 300);
  const AgentSession orphan = sessionWith(sessionMeta("orphan", 2), 2);
  folder.writeIndex({listed, recent, gone});
  folder.writeChats({listed});
  folder.writeSession(orphan);
  // A valid chat, so the two files below are passed over for their names and not for their
  // content.
  const std::string chatBytes = *sharedISO8601Encoder.encode(sessionWith(sessionMeta("elsewhere", 3)));
  const UUID unnamed, broken;
  // Ends in ".json", but "notes" is no id.
  testing::writeFile(sessions() / "notes.json", chatBytes);
  // An id without the ".json" ending.
  testing::writeFile(sessions() / unnamed.string(), chatBytes);
  // The name is right but the content doesn't decode, so the file is neither recovered nor
  // touched.
  testing::writeFile(sessions() / (broken.string() + ".json"), R"({"meta":{}})");

  // Made before the store, since the repairs log while it is being made.
  const testing::LogCapture capture;
  AgentSessionStore store = folder.makeStore();
  // Entries of the index keep their order and the recovered chat is appended. "gone" has left the
  // list.
  EXPECT_THAT(idsOf(store.metas.get()), ElementsAre(listed.id, recent.id, orphan.meta.id));
  EXPECT_EQ(store.metas.get().back(), orphan.meta);
  // The index write merges with the file on disk. Without this id it would take the orphan for a
  // chat deleted elsewhere and leave it out.
  EXPECT_THAT(store.indexAddedIds, ElementsAre(orphan.meta.id));
  // Without this id the merge would keep the pruned entry, which is still in the file.
  EXPECT_THAT(store.indexRemovedIds, ElementsAre(gone.id));
  // Recovery runs before pruning, and the broken file adds no line of its own.
  EXPECT_THAT(storeLines(capture), ElementsAre("Recovered orphan agent session: " + orphan.meta.id.string(),
                                               "Pruned 1 phantom session(s) with missing JSON"));
  settle(store);
  EXPECT_THAT(indexOnDisk(folder), ElementsAre(listed.id, recent.id, orphan.meta.id));
  EXPECT_EQ(readFile(sessions() / (broken.string() + ".json")), R"({"meta":{}})") << "left as it was";
  EXPECT_EQ(readFile(sessions() / "notes.json"), chatBytes);
  EXPECT_THAT(folder.reports, IsEmpty());
}

TEST_F(AgentSessionMaintenance, WritesTheIndexOnlyWhenItRepairedSomething) {
  const struct {
    const char* name;
    bool orphan;
    bool written;
  } rows[] = {{"an orphan alone", true, true}, {"nothing to repair", false, false}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    SessionStoreFolder rowFolder;
    const AgentSessionMeta listed = sessionMeta("listed", 1);
    rowFolder.writeIndex({listed});
    rowFolder.writeChats({listed});
    // Written without an index entry, which is what makes it an orphan.
    if (row.orphan) rowFolder.writeSession(sessionWith(sessionMeta("orphan", 2)));
    // Read before the store is made, as the state to compare with.
    const std::optional<std::string> before = readFile(rowFolder.indexFile());
    AgentSessionStore store = rowFolder.makeStore();
    settle(store);
    // Recovery without any pruning is enough to cause a write; with nothing repaired the bytes
    // stay the same.
    EXPECT_EQ(readFile(rowFolder.indexFile()) != before, row.written);
    EXPECT_THAT(store.indexRemovedIds, IsEmpty());
  }
}

// agent.json as the older version wrote it: two messages, no model unless
// asked.
std::string legacyFile(const std::vector<AgentMessage>& messages, const std::function<void(nlohmann::json&)>& edit) {
  // Built from the current message encoding, so a row's edit is its one difference from a file
  // that can be imported.
  nlohmann::json file =
      nlohmann::json::object({{"messages", nlohmann::json::parse(*sharedISO8601Encoder.encode(messages))}});
  edit(file);
  return file.dump();
}

TEST_F(AgentSessionMaintenance, ImportsTheLegacyConversationOnceIntoAnEmptyIndex) {
  const std::vector<AgentMessage> messages = sessionWith(sessionMeta("old", 1), 2).messages;
  const auto unchanged = [](nlohmann::json&) {};
  // Rounded down as the import does it, so that the name below matches: 12.7 would give 12.
  const auto seconds = static_cast<long long>(std::floor(SessionStoreFolder::now.secondsSince1970()));
  const std::string secondName = "agent.imported-" + std::to_string(seconds) + ".json";
  const struct {
    const char* name;
    std::function<void(nlohmann::json&)> edit;
    // An index that isn't empty stops the import before agent.json is read.
    bool indexed;
    // Takes the first name, so the rename to it is refused and the one with the seconds is used.
    bool earlierImport;
    // The storage key of the model the chat must have; none when no import is expected.
    std::optional<std::string> model;
    // Where agent.json's bytes are afterwards; none when no chat came of it.
    std::string movedTo;
  } rows[] = {
      {"two messages, no model", unchanged, false, false, AgentSessionStore::builtInDefaultModel().storageKey(),
       "agent.imported.json"},
      {"its own model", [](nlohmann::json& file) { file["model"] = "gpt-5"; }, false, false, "gpt-5",
       "agent.imported.json"},
      {"an earlier import's copy", unchanged, false, true, AgentSessionStore::builtInDefaultModel().storageKey(),
       secondName},
      {"a chat indexed already", unchanged, true, false, std::nullopt, "agent.json"},
      {"a bad second message", [](nlohmann::json& file) { file["messages"][1].erase("id"); }, false, false,
       std::nullopt, "agent.json"},
  };
  // The last row has one message without an id. That fails the whole decode, so nothing is
  // imported in part and agent.json stays for a later start.
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    SessionStoreFolder rowFolder;
    const std::filesystem::path data = rowFolder.dataFolder();
    std::filesystem::create_directories(data);
    const std::string bytes = legacyFile(messages, row.edit);
    testing::writeFile(data / "agent.json", bytes);
    if (row.earlierImport) testing::writeFile(data / "agent.imported.json", "earlier");
    const AgentSessionMeta listed = sessionMeta("listed", 1);
    if (row.indexed) {
      rowFolder.writeIndex({listed});
      // The entry needs its file too, or it could be pruned as a phantom and leave the index
      // empty.
      rowFolder.writeChats({listed});
    }

    AgentSessionStore store = rowFolder.makeStore();
    settle(store);
    // The old file is moved and not rewritten, so its bytes must be the same under the new name.
    EXPECT_EQ(readFile(data / row.movedTo), bytes);
    if (row.movedTo != "agent.json") {
      EXPECT_FALSE(std::filesystem::exists(data / "agent.json"));
    }
    if (row.earlierImport) {
      // The earlier copy must survive the second import.
      EXPECT_EQ(readFile(data / "agent.imported.json"), "earlier");
    }
    if (!row.model) {
      // Without an import the index holds just what the row put there.
      EXPECT_EQ(store.metas.get().size(), row.indexed ? 1u : 0u);
      continue;
    }
    ASSERT_EQ(store.metas.get().size(), 1u);
    const AgentSessionMeta& imported = store.metas.get()[0];
    EXPECT_EQ(imported.title, "Imported chat");
    EXPECT_EQ(imported.model.storageKey(), *row.model);
    // Counted from the imported messages, since the older format has no count that is read.
    EXPECT_EQ(imported.messageCount, 2);
    // The time of the import by the store's clock, not that of the old messages.
    EXPECT_EQ(imported.createdAt, SessionStoreFolder::now);
    EXPECT_EQ(imported.projectId, std::nullopt);
    // Read from disk, to show that the import saved the chat as a file and not just in memory.
    const Expected<AgentSession> chat =
        sharedISO8601Decoder.decode<AgentSession>(readFile(rowFolder.sessionFile(imported.id)).value_or(""));
    ASSERT_TRUE(chat);
    EXPECT_EQ(chat->messages, messages);
    EXPECT_EQ(chat->summary, std::nullopt);
    // The import also reached the index file, so the next start finds a chat there and doesn't
    // import again.
    EXPECT_THAT(indexOnDisk(rowFolder), ElementsAre(imported.id));
  }
}

}  // namespace
}  // namespace vorlix
