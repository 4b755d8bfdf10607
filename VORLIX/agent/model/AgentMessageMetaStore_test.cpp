/*
 * Drives the marks store through real files and checks what pins and tags do to the map and how
 * many writes they cost, the exact text of the file, and what a file that cannot be decoded leaves
 * behind. MarksFolder puts the file in place, makes the store, which loads it at once, and watches
 * the writes. One test spells the written text out in full; the table of changes compares with the
 * encoder's output instead.
 */
#include "agent/model/AgentMessageMetaStore.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include <nlohmann/json.hpp>

#include "agent/testing/SessionStoreFolder.h"
#include "base/SharedJSONCoders.h"
#include "base/testing/TemporaryFolder.h"
#include "platform/testing/RecordedFileWrites.h"

namespace vorlix {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testing::RecordedFileWrites;
using testing::SessionStoreFolder;
using Meta = AgentMessageMetaStore::Meta;
using Metas = std::map<UUID, Meta>;

// The three ids ascend, which is also the order of the map's keys and so of the pairs in the file.
const UUID first = *UUID::fromString("AAAAAAAA-0000-4000-8000-000000000001");
const UUID second = *UUID::fromString("BBBBBBBB-0000-4000-8000-000000000002");
const UUID third = *UUID::fromString("CCCCCCCC-0000-4000-8000-000000000003");

struct MarksFolder {
  SessionStoreFolder folder;
  RecordedFileWrites writes;
  // Declared last, so it is destroyed before the folder and the recorder.
  std::optional<AgentMessageMetaStore> store;

  std::filesystem::path marksFile() const { return folder.dataFolder() / "agent_message_meta.json"; }
  // Takes raw text, not marks, so that a test can also load a damaged file; without a value no
  // file is written. The text has to be on disk before emplace, as the constructor loads it.
  AgentMessageMetaStore& makeStore(const std::optional<std::string>& file = std::nullopt) {
    if (file) {
      std::filesystem::create_directories(folder.dataFolder());
      testing::writeFile(marksFile(), *file);
    }
    writes.watch(store.emplace(folder.environment()).fileStore);
    return *store;
  }
};

// Uses the same pretty encoder as the store, so a saved file can be compared with it byte for
// byte.
std::string fileOf(const Metas& metas, const std::vector<std::string>& conversationTags = {}) {
  return *sharedPrettyISO8601Encoder.encode(AgentMessageMetaStore::Persisted{metas, conversationTags});
}

TEST(AgentMessageMetaStore, PinsAndTagsAMessageAndWritesOnlyWhatChanged) {
  using Act = std::function<void(AgentMessageMetaStore&)>;
  // The id is captured by value, because the action runs after this call has returned.
  const auto pin = [](const UUID& id) -> Act { return [id](AgentMessageMetaStore& store) { store.togglePin(id); }; };
  const auto tag = [](std::string text, const UUID& id) -> Act {
    return [text, id](AgentMessageMetaStore& store) { store.addTag(text, id); };
  };
  const auto untag = [](std::string text, const UUID& id) -> Act {
    return [text, id](AgentMessageMetaStore& store) { store.removeTag(text, id); };
  };
  const auto forget = [](std::vector<UUID> ids) -> Act {
    return [ids](AgentMessageMetaStore& store) { store.removeMetas(ids); };
  };
  const struct {
    const char* name;
    Metas stored;
    std::vector<Act> acts;
    Metas after;
    // Counts the saves of all the row's actions together: adding "bug" with blanks around it, then
    // "bug", then "Bug" makes 2, since the second equals the trimmed first and returns before
    // saving.
    std::size_t writes;
  } rows[] = {
      {"a first pin makes a pinned entry without tags", {}, {pin(first)}, {{first, {true, {}}}}, 1},
      {"unpinning keeps the empty entry", {}, {pin(first), pin(first)}, {{first, {false, {}}}}, 2},
      {"a tag is trimmed, again is nothing, another case is another tag",
       {},
       {tag(" bug\n", first), tag("bug", first), tag("Bug", first)},
       {{first, {false, {"bug", "Bug"}}}},
       2},
      {"blank tags change nothing", {}, {tag("", first), tag(" \t\n", first)}, {}, 0},
      {"a tag joins the pin", {{first, {true, {}}}}, {tag("x", first)}, {{first, {true, {"x"}}}}, 1},
      {"every equal tag goes, the others keep their order",
       {{first, {false, {"bug", "x", "bug"}}}},
       {untag("bug", first)},
       {{first, {false, {"x"}}}},
       1},
      {"an unpinned entry goes with its last tag", {}, {tag("bug", first), untag("bug", first)}, {}, 2},
      {"a pinned one stays", {{first, {true, {"bug"}}}}, {untag("bug", first)}, {{first, {true, {}}}}, 1},
      {"any tag removed from an empty entry removes the entry", {{first, {false, {}}}}, {untag("nope", first)}, {}, 1},
      {"an untag is not trimmed, and still writes",
       {{first, {false, {"bug"}}}},
       {untag(" bug", first)},
       {{first, {false, {"bug"}}}},
       1},
      {"untagging a message without an entry writes nothing", {{first, {true, {}}}}, {untag("bug", second)},
       {{first, {true, {}}}}, 0},
      {"forgetting unknown ids writes nothing", {{first, {true, {}}}}, {forget({second, third})},
       {{first, {true, {}}}}, 0},
      {"forgetting known and unknown ids writes once",
       {{first, {true, {}}}, {second, {false, {"x"}}}, {third, {false, {"y"}}}},
       {forget({first, UUID(), second})},
       {{third, {false, {"y"}}}},
       1},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    MarksFolder marks;
    // Each row starts from a file with the conversation tag "kept", even when it stores no marks,
    // so the comparison after the actions also shows that changing marks leaves those tags alone.
    AgentMessageMetaStore& store =
        marks.makeStore(fileOf(row.stored, {"kept"}));
    for (const Act& act : row.acts) act(store);
    EXPECT_EQ(store.metas.get(), row.after);
    EXPECT_EQ(marks.writes.count(), row.writes);
    // Without a write the file is still the one put there, so there is nothing to compare.
    if (row.writes > 0) {
      EXPECT_EQ(testing::readFile(marks.marksFile()), fileOf(row.after, {"kept"}));
    }
    EXPECT_THAT(marks.folder.reports, IsEmpty());
  }
}

TEST(AgentMessageMetaStore, WritesAPrettyFileWithTheConversationTagsFirstAndIdsAlternatingWithMarks) {
  MarksFolder marks;
  AgentMessageMetaStore& store = marks.makeStore();
  // Setting these tags queues nothing by itself; they reach the file with the save of addTag,
  // which is why 2 writes are expected after three changes.
  store.conversationTags.set({"release"});
  // The second id is marked first, yet stands last in the file, because the map sorts by id.
  store.addTag("bug", second);
  store.togglePin(first);
  ASSERT_EQ(marks.writes.count(), 2U);
  EXPECT_EQ(testing::readFile(marks.marksFile()),
            "{\n"
            "  \"conversationTags\": [\n"
            "    \"release\"\n"
            "  ],\n"
            "  \"metas\": [\n"
            "    \"AAAAAAAA-0000-4000-8000-000000000001\",\n"
            "    {\n"
            "      \"isPinned\": true,\n"
            "      \"tags\": []\n"
            "    },\n"
            "    \"BBBBBBBB-0000-4000-8000-000000000002\",\n"
            "    {\n"
            "      \"isPinned\": false,\n"
            "      \"tags\": [\n"
            "        \"bug\"\n"
            "      ]\n"
            "    }\n"
            "  ]\n"
            "}");
  // A fresh store on the same folder proves that the text just checked also loads back to the same
  // marks and tags.
  const AgentMessageMetaStore loaded(marks.folder.environment());
  EXPECT_EQ(loaded.metas.get(), store.metas.get());
  EXPECT_EQ(loaded.conversationTags.get(), store.conversationTags.get());
}

TEST(AgentMessageMetaStore, IgnoresAFileThatDoesNotDecodeAsAWholeAndKeepsItAside) {
  // Carries its own quotes to be joined into the JSON texts below. In lower case it still reads as
  // the id of first, whose text is upper case.
  const std::string id = "\"aaaaaaaa-0000-4000-8000-000000000001\"";
  const struct {
    const char* name;
    std::string file;
    Metas metas;
    std::vector<std::string> conversationTags;
  } rows[] = {
      {"a lower-case id, a later pair of an id winning",
       R"({"conversationTags": ["t"], "metas": [)" + id + R"(, {"isPinned": true, "tags": []}, )" + id +
           R"(, {"isPinned": false, "tags": ["x"], "other": 1}], "more": 2})",
       {{first, {false, {"x"}}}},
       {"t"}},
      {"an entry without tags", R"({"conversationTags": [], "metas": [)" + id + R"(, {"isPinned": true}]})", {}, {}},
      {"a malformed id", R"({"conversationTags": [], "metas": ["nope", {"isPinned": true, "tags": []}]})", {}, {}},
      {"an id without its marks", R"({"conversationTags": [], "metas": [)" + id + "]}", {}, {}},
      {"no conversation tags", R"({"metas": []})", {}, {}},
      {"metas as an object", R"({"conversationTags": [], "metas": {}})", {}, {}},
      {"not JSON", "{", {}, {}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    MarksFolder marks;
    const AgentMessageMetaStore& store = marks.makeStore(row.file);
    EXPECT_EQ(store.metas.get(), row.metas);
    EXPECT_EQ(store.conversationTags.get(), row.conversationTags);
    EXPECT_EQ(testing::readFile(marks.marksFile()), row.file) << "the load leaves the file as it is";
    // Expected marks tell the one file that decodes from the rest. A sound file without marks
    // would be taken for a failure here, so a row for one needs another way to say so.
    if (!row.metas.empty()) {
      EXPECT_THAT(marks.folder.reports, IsEmpty());
      continue;
    }
    // The failed decode is reported before the copy is.
    EXPECT_THAT(marks.folder.reports,
                ElementsAre("agent_message_meta.json decode", "agent-message-meta kept aside"));
    const std::vector<std::string> backups = marks.folder.backups();
    ASSERT_EQ(backups.size(), 1U);
    EXPECT_TRUE(backups[0].starts_with("agent-message-meta-decode-failure-")) << backups[0];
    EXPECT_EQ(testing::readFile(marks.folder.dataFolder() / "backups" / backups[0]), row.file);
  }
}

}  // namespace
}  // namespace vorlix
