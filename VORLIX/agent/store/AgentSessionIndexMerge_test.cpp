/*
 * Runs the index merge over a table: each row gives the file's bytes, this process's list with its
 * added and removed ids, and the JSON array that must come out. The result is parsed before it is
 * compared, so spacing and key order don't count, but the order of the entries does. Three rows
 * share one disk array that mixes readable, unreadable, repeated and id-less entries.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "agent/store/AgentSessionStore.h"
#include "agent/testing/SessionStoreFolder.h"
#include "base/SharedJSONCoders.h"

namespace vorlix {
namespace {

using testing::sessionMeta;

nlohmann::json entry(const AgentSessionMeta& meta) { return nlohmann::json::parse(*sharedISO8601Encoder.encode(meta)); }

// An entry of a newer version: an id this version reads, a shape it does not.
nlohmann::json unreadable(const UUID& id) { return {{"id", id.string()}, {"future", {1, 2.5, nullptr, true}}}; }

TEST(AgentSessionIndexMerge, KeepsTheFilesEntriesAndOrder) {
  const AgentSessionMeta a = sessionMeta("a", 1), b = sessionMeta("b", 2), c = sessionMeta("c", 3);
  AgentSessionMeta newerA = a, sameB = b;
  // Later than the file's a, so it replaces that entry. sameB keeps b's time, and a tie leaves the
  // file's copy, so its changed title must not show up.
  newerA.title = "newer a";
  newerA.updatedAt = testing::minuteDate(9);
  sameB.title = "same time b";
  const AgentSessionMeta mine = sessionMeta("mine", 4), future = sessionMeta("future mine", 5);
  // Neither yields an id, so the merge copies both through at their place.
  const nlohmann::json noId = {{"title", "no id"}}, badId = {{"id", "not-a-uuid"}, {"x", 1}};
  // The second entry(a) repeats an id already seen, so the expected arrays hold a once.
  const nlohmann::json disk = {entry(a),        entry(b),     unreadable(c.id), noId,
                               unreadable(future.id), entry(a), badId};
  const struct {
    const char* name;
    std::optional<std::string> bytes;
    std::vector<AgentSessionMeta> list;
    // An id of the list that is neither in the file nor in this set counts as deleted elsewhere
    // and is not written.
    std::set<UUID> added;
    std::set<UUID> removed;
    std::optional<nlohmann::json> merged;
  } rows[] = {
      {"no file", std::nullopt, {a}, {a.id}, {}, std::nullopt},
      {"no list", R"({"a":1})", {a}, {}, {}, std::nullopt},
      {"not JSON", "[", {a}, {}, {}, std::nullopt},
      {"unchanged", disk.dump(), {}, {}, {}, nlohmann::json{entry(a), entry(b), unreadable(c.id), noId,
                                                           unreadable(future.id), badId}},
      {"newer wins, the disk copy on a tie, a new chat at the end",
       disk.dump(),
       {sameB, newerA, mine},
       {mine.id},
       {},
       nlohmann::json{entry(newerA), entry(b), unreadable(c.id), noId, unreadable(future.id), badId, entry(mine)}},
      {"an unreadable entry removed here is dropped, added here replaced",
       disk.dump(),
       {future},
       {future.id},
       {c.id},
       nlohmann::json{entry(a), entry(b), noId, entry(future), badId}},
      {"deleted here is dropped; deleted elsewhere stays gone",
       nlohmann::json::array({entry(b)}).dump(),
       {a, b},
       {},
       {b.id},
       nlohmann::json::array()},
      {"an empty file takes this process's new chats only",
       "[]",
       {a, mine},
       {mine.id},
       {},
       nlohmann::json::array({entry(mine)})},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const std::optional<std::string> merged =
        AgentSessionStore::mergeIndex(row.bytes, row.list, row.added, row.removed);
    // None means that no merge was possible. An empty array is a proper result, as when the file's
    // one entry was deleted here.
    if (!row.merged) {
      EXPECT_EQ(merged, std::nullopt);
      continue;
    }
    ASSERT_TRUE(merged);
    EXPECT_EQ(nlohmann::json::parse(*merged), *row.merged);
  }
}

}  // namespace
}  // namespace vorlix
